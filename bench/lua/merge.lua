-- 30,000 pseudo-random numbers sorted by a recursive merge sort that keeps
-- its bounds in local names and orders the numbers by a comparator function
-- (by their last three digits, then by value), 4 times; prints a checksum of
-- the sorted order modulo 65521.
local function order(a, b)
  local ka, kb = a % 1000, b % 1000
  if ka == kb then
    return a < b
  end
  return ka < kb
end
local function mergeSort(items, spare, low, high, less)
  if high - low > 1 then
    local middle = (low + high) // 2
    mergeSort(items, spare, low, middle, less)
    mergeSort(items, spare, middle, high, less)
    local i, j = low, middle
    for k = low, high - 1 do
      if i < middle and (j >= high or not less(items[j], items[i])) then
        spare[k] = items[i]
        i = i + 1
      else
        spare[k] = items[j]
        j = j + 1
      end
    end
    for k = low, high - 1 do
      items[k] = spare[k]
    end
  end
end
local function sortWith(items, n, less)
  mergeSort(items, {}, 0, n, less)
end
local n = 30000
local data = {}
local check = 0
local x = 1
for _ = 1, 4 do
  for i = 0, n - 1 do
    data[i] = x
    x = (x * 75 + 74) % 65537
  end
  sortWith(data, n, order)
  for i = 0, n - 1 do
    check = (check + data[i] * (i % 7 + 1)) % 65521
  end
end
print(check)
