-- The bunnymark in LOVE 11 as its users write it: love.graphics.draw a bunny (LOVE batches
-- consecutive draws of one image by itself), vertical sync off (conf.lua), and a love.run
-- without the default loop's 1 ms sleep. The rule is the C++ programs' (bench/bunnymark/
-- bunny_rule.h): the same sprite (bunnymark_sprite writes it, the path is the one argument), the
-- same generator and seed, the same motion, the same growth; the numbers are doubles here.
--   love bench/bunnymark/love SPRITE.rgba
io.stdout:setvbuf("no")

local W, H, SW, SH = 800, 600, 26, 37
local CHECK_X, CHECK_Y = 8, 21
local EYE = {40, 40, 96}
local TARGET, SETTLE, TIMED = 1 / 60, 3, 30

local seed = 12345
local function random()
  seed = (seed * 16807) % 2147483647
  return seed / 2147483647
end

local xs, ys, vxs, vys, count = {}, {}, {}, {}, 0
local function add(n)
  for _ = 1, n do
    count = count + 1
    vxs[count] = random() * 10
    vys[count] = random() * 10 - 5
    xs[count], ys[count] = 0, 0
  end
end

local function step()
  local right, bottom = W - SW, H - SH
  for i = 1, count do
    local x, y, vx, vy = xs[i] + vxs[i], ys[i] + vys[i], vxs[i], vys[i] + 0.5
    if x > right then vx = -vx; x = right elseif x < 0 then vx = -vx; x = 0 end
    if y > bottom then
      vy = vy * -0.85; y = bottom
      if random() > 0.5 then vy = vy - random() * 6 end
    elseif y < 0 then vy = 0; y = 0 end
    xs[i], ys[i], vxs[i], vys[i] = x, y, vx, vy
  end
end

-- Growth: 30 timed frames after 3 to settle; within a 60th of a second (median) the count is
-- reached and more are added; a miss is run once more before the run ends.
local settle, retried, window, reached, reachedMs = SETTLE, false, {}, 0, 0
local function afterFrame(seconds)
  if settle > 0 then settle = settle - 1; return 0 end
  window[#window + 1] = seconds
  if #window < TIMED then return 0 end
  table.sort(window)
  local median = window[TIMED / 2 + 1]
  window, settle = {}, SETTLE
  if median > TARGET then
    if retried then return -1 end
    retried = true
    return 0
  end
  retried, reached, reachedMs = false, count, median * 1000
  local wanted = math.floor(count * (TARGET / median - 1) * 0.7)
  return math.max(math.max(1, math.floor(count / 100)), math.min(wanted, math.max(1, count)))
end

local image, renderer
function love.load(args)
  local file = assert(io.open(args[1], "rb"), "the sprite file")
  local bytes = file:read("*a")
  file:close()
  image = love.graphics.newImage(love.image.newImageData(SW, SH, "rgba8", bytes))
  image:setFilter("nearest", "nearest")
  local name, version, _, device = love.graphics.getRendererInfo()
  local software = device:find("llvmpipe") or device:find("softpipe") or device:find("swrast")
  renderer = (software and "software " or "") .. name .. " " .. version .. " (" .. device .. ")"
  print("bunnymark_love: " .. renderer)
  add(100)
end

local finished = false
local function report(shot, x, y)
  local r, g, b = shot:getPixel(x, y)
  r, g, b = math.floor(r * 255 + 0.5), math.floor(g * 255 + 0.5), math.floor(b * 255 + 0.5)
  local ok = r == EYE[1] and g == EYE[2] and b == EYE[3]
  print(string.format("bunnymark-result LOVE 11 (%s)|%d|%.2f|%s pixel (%d, %d) is %d %d %d, the sprite's eye %d %d %d",
    renderer, reached, reachedMs, ok and "ok:" or "FAILED:", x, y, r, g, b, EYE[1], EYE[2], EYE[3]))
  finished = true
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local last, frames, done = love.timer.getTime(), 0, false
  return function()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then return a or 0 end
    end
    if finished then return 0 end
    if done then return nil end  -- the last frame's read-back is on its way
    local now = love.timer.getTime()
    if frames >= 1 then
      local more = afterFrame(now - last)
      if more < 0 then done = true elseif more > 0 then add(more) end
    end
    last = now
    if not done then step() end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    for i = 1, count do love.graphics.draw(image, math.floor(xs[i]), math.floor(ys[i])) end
    if done then
      local x, y = math.floor(xs[count]) + CHECK_X, math.floor(ys[count]) + CHECK_Y
      love.graphics.captureScreenshot(function(shot) report(shot, x, y) end)
    end
    love.graphics.present()
    frames = frames + 1
  end
end
