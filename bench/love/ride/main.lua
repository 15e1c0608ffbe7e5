-- Draws the frames of one of our rides, as bench/ride_draw_lists wrote them, as a LÖVE game
-- would draw its sprites: an image for each sheet, a quad for each sprite's rectangle, and each
-- sprite drawn at its place, angle and scale (a mesh for the few quads that are not a turned
-- rectangle of one colour). Frames come at most 60 a second, as the game's own window draws
-- them.
--
--   love bench/love/ride DRAW_LISTS FRAMES
--
-- Every frame of the file is read before the first is drawn, whatever FRAMES is, so runs of
-- different lengths differ only by the frames they draw. Quits after FRAMES frames.

local FRAME_SECONDS = 1 / 60
local SAME = 1e-3

local images = {}  -- texture id -> Image
local frames = {}  -- each: {clear = {r, g, b}, sprites = {...}}
local framesToDraw = 0

local function readImage(path)
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    local image = love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(bytes, path)))
    image:setFilter("nearest", "nearest")
    return image
end

local function uniformColour(c)
    for k = 2, 4 do
        for i = 5, 8 do
            if c[(k - 1) * 8 + i] ~= c[i] then return false end
        end
    end
    return true
end

-- A sprite from the quad's numbers (4 corners of x y u v r g b a, TL TR BL BR): the image's
-- rectangle and the place, angle and scale that put it on the corners; nil when no rectangle
-- drawn that way lands on them.
local function sprite(image, c)
    local w, h = image:getDimensions()
    local u0, v0 = c[3] * w, c[4] * h
    local u1, v1 = c[11] * w, c[12] * h
    local u2, v2 = c[19] * w, c[20] * h
    -- Texels along the image's rows from TL to TR and down its columns from TL to BL.
    if math.abs(v1 - v0) > SAME or math.abs(u2 - u0) > SAME then return nil end
    local sw, sh = u1 - u0, v2 - v0
    if sw == 0 or sh == 0 then return nil end
    local ax, ay = (c[9] - c[1]) / sw, (c[10] - c[2]) / sw
    local bx, by = (c[17] - c[1]) / sh, (c[18] - c[2]) / sh
    local angle = math.atan2(ay, ax)
    local cos, sin = math.cos(angle), math.sin(angle)
    local sx = math.sqrt(ax * ax + ay * ay)
    local sy = -bx * sin + by * cos
    if math.abs(bx * cos + by * sin) > SAME then return nil end
    -- A rectangle read right to left or bottom to top is the rectangle mirrored.
    local qx, qy = math.min(u0, u1), math.min(v0, v2)
    local ox, oy = u0 - qx, v0 - qy
    if sw < 0 then sx = -sx end
    if sh < 0 then sy = -sy end
    return {
        image = image,
        quad = love.graphics.newQuad(qx, qy, math.abs(sw), math.abs(sh), w, h),
        x = c[1], y = c[2], angle = angle, sx = sx, sy = sy, ox = ox * (sw < 0 and -1 or 1), oy = oy * (sh < 0 and -1 or 1),
        r = c[5] / 255, g = c[6] / 255, b = c[7] / 255, a = c[8] / 255,
    }
end

local function meshQuad(image, c)
    local vertices = {}
    for k = 0, 3 do
        local o = k * 8
        vertices[k + 1] = {c[o + 1], c[o + 2], c[o + 3], c[o + 4], c[o + 5] / 255, c[o + 6] / 255,
                           c[o + 7] / 255, c[o + 8] / 255}
    end
    return {image = image, vertices = vertices}
end

local function readDrawLists(path)
    local frame
    for line in io.lines(path) do
        local kind = line:sub(1, 1)
        if kind == "q" then
            local id, rest = line:match("q (%d+) (.+)")
            local numbers = {}
            for n in rest:gmatch("%S+") do numbers[#numbers + 1] = tonumber(n) end
            local image = images[tonumber(id)]
            local drawn = image and uniformColour(numbers) and sprite(image, numbers) or meshQuad(image, numbers)
            frame.sprites[#frame.sprites + 1] = drawn
        elseif kind == "f" then
            local r, g, b = line:match("f (%d+) (%d+) (%d+)")
            frame = {clear = {tonumber(r) / 255, tonumber(g) / 255, tonumber(b) / 255}, sprites = {}}
            frames[#frames + 1] = frame
        elseif kind == "t" then
            local id, file = line:match("t (%d+) (.+)")
            images[tonumber(id)] = readImage(file)
        end
    end
end

local mesh

local function drawFrame(frame)
    love.graphics.clear(frame.clear[1], frame.clear[2], frame.clear[3], 1)
    for _, s in ipairs(frame.sprites) do
        if s.quad then
            love.graphics.setColor(s.r, s.g, s.b, s.a)
            love.graphics.draw(s.image, s.quad, s.x, s.y, s.angle, s.sx, s.sy, s.ox, s.oy)
        else
            love.graphics.setColor(1, 1, 1, 1)
            mesh:setVertices(s.vertices)
            mesh:setTexture(s.image)
            love.graphics.draw(mesh)
        end
    end
end

function love.run()
    local path, count = arg[2], tonumber(arg[3])
    if not path or not count then
        print("usage: love bench/love/ride DRAW_LISTS FRAMES")
        return function() return 2 end
    end
    love.graphics.setDefaultFilter("nearest", "nearest")
    readDrawLists(path)
    framesToDraw = math.min(count, #frames)
    mesh = love.graphics.newMesh(4, "strip", "stream")
    local drawn = 0
    return function()
        local start = love.timer.getTime()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        if drawn == framesToDraw then return 0 end
        drawn = drawn + 1
        drawFrame(frames[drawn])
        love.graphics.present()
        local rest = FRAME_SECONDS - (love.timer.getTime() - start)
        if rest > 0.001 then love.timer.sleep(rest) end
    end
end
