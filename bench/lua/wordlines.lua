-- 20,000 lines of 100 words drawn from 24 by a small generator, each built
-- word by word with .., split at blanks and its words counted in a table
-- keyed by the word; prints the number of distinct words and the counts of
-- three.
local words = { "apple", "brook", "cedar", "delta", "ember", "fjord", "grove", "heath",
  "inlet", "juniper", "knoll", "larch", "meadow", "north", "orchard", "prairie",
  "quarry", "ridge", "spruce", "thicket", "upland", "valley", "willow", "yarrow" }
local counts = {}
local x = 1
for _ = 1, 20000 do
  local line = ""
  for _ = 1, 100 do
    x = (x * 75 + 74) % 65537
    line = line .. words[x % 24 + 1] .. " "
  end
  for w in line:gmatch("%S+") do
    counts[w] = (counts[w] or 0) + 1
  end
end
local n = 0
for _ in pairs(counts) do
  n = n + 1
end
print(n)
print(counts.apple)
print(counts.meadow)
print(counts.yarrow)
