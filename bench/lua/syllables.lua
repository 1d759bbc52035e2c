-- 1,500,000 words made of two to four syllables drawn by a small generator,
-- each counted into a table of words seen; prints the number of distinct
-- words and how often three of them were seen.
local syllables = { "ka", "ri", "to", "mu", "sen", "la", "vo", "ne", "dor", "pi", "qua", "zel" }
local seen = {}
local distinct = 0
local x = 1
local function pick()
  x = (x * 75 + 74) % 65537
  return x % 12
end
for _ = 1, 1500000 do
  local word = ""
  for _ = 1, pick() % 3 + 2 do
    word = word .. syllables[pick() + 1]
  end
  if seen[word] then
    seen[word] = seen[word] + 1
  else
    seen[word] = 1
    distinct = distinct + 1
  end
end
print(distinct)
print(seen.kari or 0)
print(seen.tomu or 0)
print(seen.dorpiqua or 0)
