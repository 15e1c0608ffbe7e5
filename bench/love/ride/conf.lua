-- The game's frame in a window of its size, drawn as often as the game's own window draws:
-- no vsync, the frame cap is main.lua's. No sound: the replay draws and nothing else.
function love.conf(t)
    t.identity = "unicycle_ride_replay"
    t.window.title = "Unicycle ride replay"
    t.window.width = 640
    t.window.height = 960
    t.window.vsync = 0
    t.window.resizable = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
    t.modules.touch = false
end
