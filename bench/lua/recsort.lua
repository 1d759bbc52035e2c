-- 20,000 records (tables of a score and an id) sorted by a recursive
-- quicksort that keeps its bounds in local names and orders the records by
-- a comparator function (score, then id), 5 times over fresh records; prints
-- a checksum of the sorted ids modulo 65521.
local function before(a, b)
  local sa, sb = a.score, b.score
  if sa < sb then
    return true
  end
  if sa == sb then
    return a.id < b.id
  end
  return false
end
local function quicksort(recs, low, high, less)
  if low < high then
    local pivot = recs[(low + high) // 2]
    local i, j = low, high
    while i <= j do
      while less(recs[i], pivot) do
        i = i + 1
      end
      while less(pivot, recs[j]) do
        j = j - 1
      end
      if i <= j then
        recs[i], recs[j] = recs[j], recs[i]
        i = i + 1
        j = j - 1
      end
    end
    quicksort(recs, low, j, less)
    quicksort(recs, i, high, less)
  end
end
local n = 20000
local check = 0
local x = 1
for _ = 1, 5 do
  local recs = {}
  for i = 0, n - 1 do
    recs[i] = { score = x % 1000, id = i }
    x = (x * 75 + 74) % 65537
  end
  quicksort(recs, 0, n - 1, before)
  for i = 0, n - 1 do
    check = (check + recs[i].id * (i % 7 + 1)) % 65521
  end
end
print(check)
