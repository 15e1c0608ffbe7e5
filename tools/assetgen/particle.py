"""ending_particle.plist: the confetti shower over the result screen on a new record.

The system is placed 150 points above the top of the screen, so the pieces are launched
downwards across the whole width and live long enough to fall past the bottom.
"""

from .sheet import PLIST_CLOSE, PLIST_OPEN

CONFETTI = {
    "duration": -1.0,
    "emissionRate": 45.0,
    "maxParticles": 300,
    "lifespan": 6.5,
    "lifespanVariance": 1.0,
    "angle": 270.0,
    "angleVariance": 25.0,
    "speed": 70.0,
    "speedVariance": 30.0,
    "gravityX": 0.0,
    "gravityY": -30.0,
    "sourcePositionVarianceX": 190.0,
    "sourcePositionVarianceY": 10.0,
    "startSize": 10.0,
    "startSizeVariance": 3.0,
    "endSize": 8.0,
    "endSizeVariance": 2.0,
    "startColorRed": 0.75,
    "startColorGreen": 0.75,
    "startColorBlue": 0.75,
    "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.65,
    "startColorVarianceGreen": 0.65,
    "startColorVarianceBlue": 0.65,
    "startColorVarianceAlpha": 0.0,
    "endColorRed": 0.75,
    "endColorGreen": 0.75,
    "endColorBlue": 0.75,
    "endColorAlpha": 0.85,
    "endColorVarianceRed": 0.65,
    "endColorVarianceGreen": 0.65,
    "endColorVarianceBlue": 0.65,
    "endColorVarianceAlpha": 0.0,
    "rotationStart": 0.0,
    "rotationStartVariance": 180.0,
    "rotationEnd": 0.0,
    "rotationEndVariance": 720.0,
    "textureFrame": "ending_confetti.png",
    "textureFile": "ending_confetti.png",
}


def plist_text(values):
    lines = list(PLIST_OPEN)
    for key, value in values.items():
        lines.append(f"    <key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"    <string>{value}</string>")
        elif isinstance(value, int):
            lines.append(f"    <integer>{value}</integer>")
        else:
            lines.append(f"    <real>{value:g}</real>")
    lines += PLIST_CLOSE
    return "\n".join(lines)


def write_particles(particle_dir, confetti_image):
    particle_dir.mkdir(parents=True, exist_ok=True)
    (particle_dir / "ending_particle.plist").write_text(plist_text(CONFETTI), encoding="utf-8")
    confetti_image.save(particle_dir / "ending_confetti.png", optimize=True)
