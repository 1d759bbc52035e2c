-- Shortest paths from a corner of a 60 x 60 grid whose cells cost 1 to 9 to
-- enter, by Dijkstra's method with a binary heap of (distance, cell) entries
-- kept in two arrays, 30 times; prints the sum of all distances modulo 65521.
local w = 60
local cells = w * w
local cost = {}
for c = 0, cells - 1 do
  local y = c // w
  cost[c] = (c % w * 7 + y * 13 + c * 5 * y) % 9 + 1
end
local dist = {}
local heapKeys, heapCells, heapSize = {}, {}, 0
local function exchange(i, j)
  heapKeys[i], heapKeys[j] = heapKeys[j], heapKeys[i]
  heapCells[i], heapCells[j] = heapCells[j], heapCells[i]
end
local function siftUp(i)
  if i > 0 then
    local p = (i - 1) // 2
    if heapKeys[i] < heapKeys[p] then
      exchange(i, p)
      siftUp(p)
    end
  end
end
local function siftDown(i)
  local m, l = i, i * 2 + 1
  local r = l + 1
  if l < heapSize and heapKeys[l] < heapKeys[m] then
    m = l
  end
  if r < heapSize and heapKeys[r] < heapKeys[m] then
    m = r
  end
  if m ~= i then
    exchange(i, m)
    siftDown(m)
  end
end
local function heapPush(key, cell)
  heapKeys[heapSize] = key
  heapCells[heapSize] = cell
  siftUp(heapSize)
  heapSize = heapSize + 1
end
local function heapPop()
  local key, cell = heapKeys[0], heapCells[0]
  heapSize = heapSize - 1
  heapKeys[0] = heapKeys[heapSize]
  heapCells[0] = heapCells[heapSize]
  siftDown(0)
  return key, cell
end
local d
local function relax(n)
  local nd = d + cost[n]
  if nd < dist[n] then
    dist[n] = nd
    heapPush(nd, n)
  end
end
local function visit(key, c)
  d = key
  if d <= dist[c] then
    local x, y = c % w, c // w
    if x > 0 then relax(c - 1) end
    if x < w - 1 then relax(c + 1) end
    if y > 0 then relax(c - w) end
    if y < w - 1 then relax(c + w) end
  end
end
local total = 0
for _ = 1, 30 do
  for c = 0, cells - 1 do
    dist[c] = 1000000
  end
  dist[0] = 0
  heapPush(0, 0)
  while heapSize > 0 do
    visit(heapPop())
  end
  for c = 0, cells - 1 do
    total = (total + dist[c]) % 65521
  end
end
print(total)
