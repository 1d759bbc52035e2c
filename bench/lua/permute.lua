-- Every ordering of 8 items made by Heap's method, recursively, with the
-- level and the loop counter in local names, 10 times; each ordering adds a
-- weighted checksum of its items. Prints the total modulo 65521.
local n = 8
local items = { [0] = 1, 2, 3, 4, 5, 6, 7, 8 }
local total = 0
local function weigh()
  local s = 0
  for q = 0, n - 1 do
    s = s + items[q] * (q + 1)
  end
  total = (total + s) % 65521
end
local function exchange(a, b)
  local t = items[a]
  items[a] = items[b]
  items[b] = t
end
local function generate(k)
  if k == 1 then
    weigh()
    return
  end
  for c = 0, k - 2 do
    generate(k - 1)
    if k % 2 == 0 then
      exchange(c, k - 1)
    else
      exchange(0, k - 1)
    end
  end
  generate(k - 1)
end
for _ = 1, 10 do
  generate(n)
end
print(total)
