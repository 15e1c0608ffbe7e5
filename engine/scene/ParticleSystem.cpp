/*
 * Loads a particle effect from a property list and runs it as a scene node. Tables map the file's
 * keys to description fields and their bounds, so a bad value costs one log line and leaves the
 * default. On stage, update() ages the living particles and then emits new ones, while draw()
 * blends between the start and end values a particle was given at birth. Particles live in the
 * space of the emitter's parent, so they do not follow the emitter once spawned. Random values
 * come from one generator in a fixed sequence, which makes the order of spread() calls part of the
 * result.
 */
#include "scene/ParticleSystem.h"

#include "base/ClassicNumbers.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/SpriteFrame.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace spoke {

// What a description file says, with the defaults that apply to keys it leaves out.
struct ParticleSystem::Description {
    // Seconds of emission. Any negative value emits without end; 0 emits nothing, since
    // isEmitting() needs elapsed time below the duration.
    float duration = -1;
    float emissionRate = 10;
    // A float like the other numbers, because the key table points at float members; a fraction is
    // cut off where it is used, so 2.9 allows two particles.
    float maxParticles = 100;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float sourcePositionVarianceX = 0, sourcePositionVarianceY = 0;
    float startSize = 8, startSizeVariance = 0;
    // Must stay equal to kSameSize, so that a file without the key keeps the start size.
    float endSize = -1, endSizeVariance = 0;
    float startColour[4] = {1, 1, 1, 1}, startColourVariance[4] = {0, 0, 0, 0};
    float endColour[4] = {1, 1, 1, 0}, endColourVariance[4] = {0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Ref<Texture> texture; // null: flat-coloured squares
    Rect uv{0, 0, 1, 1};  // on the texture, origin top-left
};

namespace {

using Description = ParticleSystem::Description;

// Also bounds the memory that initWithFile() reserves from a file's maxParticles.
constexpr float kMaxParticles = 10000;
constexpr float kPi = 3.14159265358979f;
// Radians in one degree: 90 * kDegrees is about 1.571.
constexpr float kDegrees = kPi / 180;
// An end size of this value keeps the start size.
constexpr float kSameSize = -1;

// Bounds of what a description may say, beyond which a value is a mistake: a rate or a size
// that large would stall the game or fill the screen, a colour channel runs from 0 to 1.
constexpr double kLongestSeconds = 24 * 60 * 60;
constexpr double kHighestRate = 1e6;  // particles a second
constexpr double kFarthest = 1e5;     // points, and points/s for speeds and gravity
constexpr double kLargestSize = 1e4;  // points
constexpr double kWidestTurn = 36000; // degrees

// One row of the number table: the key as the file spells it, the member it fills, and the
// inclusive range it may take.
struct NumberKey {
    const char* key;
    float Description::*field;
    double lowest, highest;
};

// A new number key needs a member and a row here; slotOf() finds it without further code.
// Variances start at 0 because spread() already swings both ways.
constexpr NumberKey kNumberKeys[] = {
    {"duration", &Description::duration, -1, kLongestSeconds},
    {"emissionRate", &Description::emissionRate, 0, kHighestRate},
    {"maxParticles", &Description::maxParticles, 0, kMaxParticles},
    {"lifespan", &Description::lifespan, 0, kLongestSeconds},
    {"lifespanVariance", &Description::lifespanVariance, 0, kLongestSeconds},
    {"angle", &Description::angle, -kWidestTurn, kWidestTurn},
    {"angleVariance", &Description::angleVariance, 0, kWidestTurn},
    {"speed", &Description::speed, -kFarthest, kFarthest},
    {"speedVariance", &Description::speedVariance, 0, kFarthest},
    {"gravityX", &Description::gravityX, -kFarthest, kFarthest},
    {"gravityY", &Description::gravityY, -kFarthest, kFarthest},
    {"sourcePositionVarianceX", &Description::sourcePositionVarianceX, 0, kFarthest},
    {"sourcePositionVarianceY", &Description::sourcePositionVarianceY, 0, kFarthest},
    {"startSize", &Description::startSize, 0, kLargestSize},
    {"startSizeVariance", &Description::startSizeVariance, 0, kLargestSize},
    {"endSize", &Description::endSize, kSameSize, kLargestSize},
    {"endSizeVariance", &Description::endSizeVariance, 0, kLargestSize},
    {"rotationStart", &Description::rotationStart, -kWidestTurn, kWidestTurn},
    {"rotationStartVariance", &Description::rotationStartVariance, 0, kWidestTurn},
    {"rotationEnd", &Description::rotationEnd, -kWidestTurn, kWidestTurn},
    {"rotationEndVariance", &Description::rotationEndVariance, 0, kWidestTurn},
};

// A colour takes four keys, made of the prefix and a channel name, such as
// "startColorVarianceRed".
struct ColourKey {
    const char* prefix;
    float (Description::*channels)[4];
};

// The prefixes are the file format's spelling and must not be changed to match the member names.
constexpr ColourKey kColourKeys[] = {
    {"startColor", &Description::startColour},
    {"startColorVariance", &Description::startColourVariance},
    {"endColor", &Description::endColour},
    {"endColorVariance", &Description::endColourVariance},
};

// In the order of the colour arrays: draw() takes index 0 to 2 as red, green and blue and 3 as
// alpha.
constexpr const char* kChannels[] = {"Red", "Green", "Blue", "Alpha"};

// Where a number key goes in a description, and the values it may take.
struct NumberSlot {
    // Null when the key is unknown; otherwise it points into the description given to slotOf() and
    // is good for as long as that lives.
    float* field = nullptr;
    double lowest = 0, highest = 0;
};

// Number keys are compared whole, then the colour keys are put together and compared whole, so
// "startColorRed" cannot be taken for "startColorVarianceRed".
NumberSlot slotOf(Description& d, const std::string& key) {
    for (const NumberKey& k : kNumberKeys) {
        if (key == k.key) return {&(d.*k.field), k.lowest, k.highest};
    }
    for (const ColourKey& k : kColourKeys) {
        for (int c = 0; c < 4; ++c) {
            if (key == std::string(k.prefix) + kChannels[c]) return {&(d.*k.channels)[c], 0, 1};
        }
    }
    return {};
}

// The number a value element holds; false when its text is not a number, or is NaN.
bool numberOf(const pugi::xml_node& value, double* number) {
    const std::string kind = value.name();
    // Property lists write booleans as empty elements, so the value is in the element's name and
    // not in its text.
    if (kind == "true" || kind == "false") {
        *number = kind == "true" ? 1 : 0;
        return true;
    }
    const char* text = value.text().as_string();
    char* end = nullptr;
    const ClassicNumbers classic;
    *number = std::strtod(text, &end);
    // Blanks after the number are allowed, so "12 " reads as 12, while "12px" stops at the p and
    // is refused below.
    while (end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return end != text && *end == '\0' && !std::isnan(*number);
}

// Takes one number key; a value that is not a number or is out of its range keeps the default.
void setNumber(Description& d, const std::string& key, const pugi::xml_node& value,
               const std::string& plistName) {
    const NumberSlot slot = slotOf(d, key);
    if (!slot.field) {
        log("particle key ignored: %s in %s", key.c_str(), plistName.c_str());
        return;
    }
    double number = 0;
    if (!numberOf(value, &number)) {
        log("particle %s in %s is not a number: \"%s\"; keeps %g", key.c_str(), plistName.c_str(),
            value.text().as_string(), *slot.field);
        return;
    }
    // Both bounds are allowed. Infinity, which numberOf() lets through (from "1e999", say), fails
    // here because the upper bounds are finite.
    if (!(number >= slot.lowest && number <= slot.highest)) {
        log("particle %s out of range in %s: %g (%g to %g); keeps %g", key.c_str(), plistName.c_str(), number,
            slot.lowest, slot.highest, *slot.field);
        return;
    }
    *slot.field = static_cast<float>(number);
}

// The frame name wins over the file name, which serves as the fallback when the frame is not
// found. With neither, the texture stays null and the particles are flat squares.
void attachTexture(Description& d, const std::string& frameName, const std::string& fileName,
                   const std::string& plistName) {
    if (!frameName.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::shared().frame(frameName)) {
            Texture* texture = frame->texture();
            Rect r = frame->pixelRect();
            float w = static_cast<float>(texture->pixelWidth());
            float h = static_cast<float>(texture->pixelHeight());
            d.texture = texture;
            // Pixels to fractions of the texture: a 32 x 32 frame at (64, 0) on a 256 x 128
            // texture gives origin (0.25, 0) and size (0.125, 0.25). A texture loaded by file name
            // keeps the default, the whole of it.
            d.uv = Rect(r.origin.x / w, r.origin.y / h, r.size.width / w, r.size.height / h);
            return;
        }
        log("particle frame not found: %s (in %s)", frameName.c_str(), plistName.c_str());
    }
    if (!fileName.empty()) d.texture = TextureCache::shared().texture(fileName);
}

// Reads the description; null (logged) when the file is missing or not a property list.
std::shared_ptr<Description> loadDescription(const std::string& plistName) {
    std::string text;
    if (!ResourcePaths::shared().readFile(plistName, text)) {
        log("particle description not found: %s", plistName.c_str());
        return nullptr;
    }
    pugi::xml_document doc;
    pugi::xml_node dict;
    if (doc.load_buffer(text.data(), text.size())) dict = doc.child("plist").child("dict");
    if (!dict) {
        log("particle description malformed: %s", plistName.c_str());
        return nullptr;
    }
    auto d = std::make_shared<Description>();
    std::string frameName, fileName;
    // Keys and values are siblings in a property list's dict, so a value is the node right after
    // its key. pugixml's default parsing drops comments and blank text between them. When a key is
    // repeated, the last acceptable value stands.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.text().as_string();
        pugi::xml_node value = key.next_sibling();
        std::string kind = value.name();
        // The value's element type decides first: a number key whose value is a string ends in the
        // last branch, is logged and keeps its default.
        if (kind == "real" || kind == "integer" || kind == "true" || kind == "false") {
            setNumber(*d, name, value, plistName);
        } else if (name == "textureFrame") {
            frameName = value.text().as_string();
        } else if (name == "textureFile") {
            fileName = value.text().as_string();
        } else {
            log("particle key ignored: %s in %s", name.c_str(), plistName.c_str());
        }
    }
    // Done after the loop because the two texture keys may come in either order and the choice
    // needs both.
    attachTexture(*d, frameName, fileName, plistName);
    return d;
}

// Clamps before scaling, since colour variances can push a channel outside 0 to 1. Rounds to
// nearest: 0.5 gives 127.5 and so 128.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

} // namespace

ParticleSystem::ParticleSystem() {
    // Particles fly from the emitter into its parent's space.
    setDrawnArea(DrawnArea::Anywhere);
}

ParticleSystem* ParticleSystem::createFromFile(const std::string& plistName) {
    return makePooled(new ParticleSystem(), &ParticleSystem::initWithFile, plistName);
}

// A description that cannot be loaded is still a success: the node exists but emits and draws
// nothing, and the other methods allow for the null description_.
bool ParticleSystem::initWithFile(const std::string& plistName) {
    if (!Node::init()) return false;
    description_ = loadDescription(plistName);
    // emit() keeps to the same truncated limit, so spawning does not have to grow the vector.
    if (description_) particles_.reserve(static_cast<std::size_t>(description_->maxParticles));
    return true;
}

void ParticleSystem::onEnterStage() {
    Node::onEnterStage();
    // Asked for on every entry, because a removal with clean-up stops the node's timers and it may
    // be added again later.
    scheduleEveryFrame();
}

void ParticleSystem::update(float dt) {
    // Ageing comes first so that expired particles make room for new ones, and so that a new
    // particle is first drawn at age 0, where it was born.
    age(dt);
    emit(dt);
}

bool ParticleSystem::isEmitting() const {
    return description_ && (description_->duration < 0 || elapsed_ < description_->duration);
}

// Starts the emission over, even after a finite duration has run out. The random generator is left
// where it is, so the next run differs from the last.
void ParticleSystem::reset() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    emitted_ = 0;
}

void ParticleSystem::age(float dt) {
    if (!description_) return;
    const Vec2 gravity(description_->gravityX, description_->gravityY);
    for (Particle& p : particles_) {
        p.age += dt;
        // Moves by the velocity from before this frame's gravity: from rest, with gravity -100 and
        // dt 0.1, the first step moves 0 and the second -1. Swapping the two lines would change
        // the paths.
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity + gravity * dt;
    }
    // Dropping particles at age >= life keeps age / life below 1 in draw(). The survivors stay in
    // order of birth, so older ones are still added to the draw list first.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

void ParticleSystem::emit(float dt) {
    if (!isEmitting()) return;
    const Description& d = *description_;
    // Only the part of the frame that lies inside the duration emits.
    double active = d.duration < 0 ? dt : std::min<double>(dt, d.duration - elapsed_);
    elapsed_ += dt;
    // The fraction of a particle left over is carried to later frames: at 10 a second and 0.016 s
    // frames the carry grows by 0.16, and the seventh frame reaches 1.12, spawns one and keeps
    // 0.12. Without it, low rates would never emit.
    emitCarry_ += d.emissionRate * active;
    const double due = std::floor(emitCarry_);
    emitCarry_ -= due;
    // Particles due beyond the room left are dropped, so a long frame costs no more than a full
    // system.
    const auto capacity = static_cast<std::size_t>(d.maxParticles);
    // Compared before subtracting, as the sizes are unsigned and a difference below zero would
    // wrap to a huge number.
    const double room = particles_.size() < capacity ? static_cast<double>(capacity - particles_.size()) : 0;
    // The minimum is taken in double, before the cast, so the count is never above the room left.
    for (auto count = static_cast<std::size_t>(std::min(due, room)); count > 0; --count)
        spawn();
}

// An even spread from -1 to 1, both ends included: a draw of 0 gives -1, the generator's largest
// gives 1. A variance of 5 therefore means up to 5 either way.
float ParticleSystem::spread() {
    return static_cast<float>(static_cast<double>(random_()) / std::mt19937::max() * 2 - 1);
}

void ParticleSystem::spawn() {
    const Description& d = *description_;
    Particle p;
    p.life = d.lifespan + d.lifespanVariance * spread();
    // With lifespan 1, variance 2 and a spread of -0.75 the life is -0.5, and the particle is
    // skipped, uncounted and not made up for. This also keeps draw() from dividing by zero.
    if (p.life <= 0) return;
    p.age = 0;
    // One draw after the other: the order in which a call's arguments are worked out is the
    // compiler's choice, and the confetti must fall the same way from every compiler.
    const float offsetX = d.sourcePositionVarianceX * spread();
    const float offsetY = d.sourcePositionVarianceY * spread();
    // The emitter's position is read at birth, in its parent's space, so a moving emitter leaves a
    // trail behind it.
    p.position = position() + Vec2(offsetX, offsetY);
    // Directions run counter-clockwise from the right, so 90 is straight up; the particle's own
    // rotation below is clockwise.
    float angle = (d.angle + d.angleVariance * spread()) * kDegrees;
    float speed = d.speed + d.speedVariance * spread();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.startSize = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
    // The exact comparison works because -1 has an exact float value. In that case no random
    // number is drawn, so giving an end size shifts the values that follow.
    p.endSize =
        d.endSize == kSameSize ? p.startSize : std::max(0.0f, d.endSize + d.endSizeVariance * spread());
    // Not clamped here: the blend in draw() runs on the raw values and toByte() clamps the result.
    for (int c = 0; c < 4; ++c) {
        p.startColour[c] = d.startColour[c] + d.startColourVariance[c] * spread();
        p.endColour[c] = d.endColour[c] + d.endColourVariance[c] * spread();
    }
    p.startRotation = d.rotationStart + d.rotationStartVariance * spread();
    p.endRotation = d.rotationEnd + d.rotationEndVariance * spread();
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::draw(DrawList& list, const Transform& world) {
    // Also covers a missing description: nothing is spawned without one, so description_ is set
    // whenever the code below runs.
    if (particles_.empty()) return;
    // Particles are kept in the parent's space: undo this node's own placement.
    const Transform parentWorld = world * nodeToParentTransform().inverse();
    const Description& d = *description_;
    const Rgb tint = displayedColour();
    const float opacity = displayedOpacity() / 255.0f;
    const Rect& uv = d.uv;
    for (const Particle& p : particles_) {
        const float t = p.age / p.life;
        const float half = (p.startSize + (p.endSize - p.startSize) * t) / 2;
        // Negated because the file's rotation is clockwise, while cosine and sine turn
        // counter-clockwise with y pointing up.
        const float turn = -(p.startRotation + (p.endRotation - p.startRotation) * t) * kDegrees;
        float c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = p.startColour[k] + (p.endColour[k] - p.startColour[k]) * t;
        // The node's displayed colour scales the three colour channels and its opacity the alpha:
        // a red of 1 under a tint of 128 comes out as 128.
        const Rgba colour{toByte(c[0] * tint.r / 255), toByte(c[1] * tint.g / 255),
                          toByte(c[2] * tint.b / 255), toByte(c[3] * opacity)};
        // Clockwise rotation of the square's half-diagonals around the particle.
        const float cs = std::cos(turn) * half, sn = std::sin(turn) * half;
        // At size 8 with no turn, half is 4, right is (4, 0) and up is (0, 4), so the first corner
        // lies at (-4, 4) from the particle. The corners run top left, top right, bottom left,
        // bottom right; the upper ones take the smaller v because texture rows run top down.
        const Vec2 right(cs, sn), up(-sn, cs);
        const Vertex corners[4] = {
            {parentWorld.apply(p.position - right + up), Vec2(uv.minX(), uv.minY()), colour},
            {parentWorld.apply(p.position + right + up), Vec2(uv.maxX(), uv.minY()), colour},
            {parentWorld.apply(p.position - right - up), Vec2(uv.minX(), uv.maxY()), colour},
            {parentWorld.apply(p.position + right - up), Vec2(uv.maxX(), uv.maxY()), colour},
        };
        list.addQuad(d.texture.get(), corners);
    }
}

} // namespace spoke
