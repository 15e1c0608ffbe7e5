-- The title's first frame in LÖVE, for scripts/first_frame.py: loads what the game loads
-- before its first frame (the three shared sheets, the font at the title's size, the three
-- tunes streamed and the five effects decoded), then prints the CLOCK_MONOTONIC time (in ms)
-- at which its first frame starts drawing, draws the title's backdrop, logo and a label, and
-- quits.
--
--   love bench/love/first_frame ASSET_FOLDER
local ffi = require("ffi")

ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } unicycle_timespec;
int clock_gettime(int clock, unicycle_timespec* now);
]]
local CLOCK_MONOTONIC = 1

local function monotonicMs()
    local now = ffi.new("unicycle_timespec")
    ffi.C.clock_gettime(CLOCK_MONOTONIC, now)
    return tonumber(now.tv_sec) * 1e3 + tonumber(now.tv_nsec) / 1e6
end

local SHEETS = {"main_gameimage.png", "title_gameimage.png", "help_gameimage.png"}
local MUSIC = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"}
local EFFECTS = {"SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3", "SE_Crash.mp3", "SE_Pistol.mp3"}
local FONT = "fonts/Brimly_Basic.ttf"
local FONT_PIXELS = 34

-- LÖVE reads only its own folders: our files are read with Lua's io and handed over as data.
local root
local function fileData(name)
    local path = root .. "/" .. name
    local file = assert(io.open(path, "rb"), "first_frame: cannot open " .. path)
    local bytes = file:read("*a")
    file:close()
    return love.filesystem.newFileData(bytes, name)
end

local sheets, font, titleSheet, backdrop, logo = {}, nil, nil, nil, nil
local reported = false

function love.load(args)
    root = assert(args[1], "usage: love bench/love/first_frame ASSET_FOLDER")
    for _, sheet in ipairs(SHEETS) do
        sheets[sheet] = love.graphics.newImage(fileData("images/" .. sheet))
    end
    titleSheet = sheets["title_gameimage.png"]
    local w, h = titleSheet:getDimensions()
    -- The frames the title draws first, where the sheet's description puts them.
    backdrop = love.graphics.newQuad(644, 2, 640, 960, w, h)
    logo = love.graphics.newQuad(2, 1444, 600, 220, w, h)
    font = love.graphics.newFont(fileData(FONT), FONT_PIXELS)
    for _, tune in ipairs(MUSIC) do
        love.audio.newSource(fileData("sounds/" .. tune), "stream")
    end
    for _, effect in ipairs(EFFECTS) do
        love.audio.newSource(fileData("sounds/" .. effect), "static")
    end
end

function love.draw()
    if not reported then
        io.write(string.format("first_frame_ms %.3f\n", monotonicMs()))
        io.flush()
        reported = true
    end
    love.graphics.draw(titleSheet, backdrop, 0, 0)
    love.graphics.draw(titleSheet, logo, 20, 120)
    love.graphics.setFont(font)
    love.graphics.print("TAP TO START", 200, 800)
end

function love.update()
    if reported then love.event.quit() end
end
