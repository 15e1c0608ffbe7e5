-- LÖVE's side of scripts/first_frame.py: the window as the game opens it under that script's
-- display (640 x 960), and only the modules the title's first frame needs.
function love.conf(t)
    t.identity = "unicycle_first_frame"
    t.window.title = "Unicycle"
    t.window.width = 640
    t.window.height = 960
    t.window.vsync = 0
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
    t.modules.touch = false
    t.modules.thread = false
end
