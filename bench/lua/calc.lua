-- A stack calculator's program of 13,001 words, made once: numbers and the
-- words add, sub, mul and mix. Each of 40 rounds splits it on blanks and runs
-- every word: a word the table of functions holds runs its function, any
-- other is read as a number by tonumber. Prints the sum of the rounds' results
-- modulo 65521.
local stack, top = {}, 0
local function push(v)
  top = top + 1
  stack[top] = v
end
local function pop()
  local v = stack[top]
  top = top - 1
  return v
end
local ops = {
  add = function()
    local b = pop()
    push((pop() + b) % 65521)
  end,
  sub = function()
    local b = pop()
    push((pop() - b + 65521) % 65521)
  end,
  mul = function()
    local b = pop()
    push(pop() * b % 65521)
  end,
  mix = function()
    local b = pop()
    push((pop() + b * 3 + 7) % 65521)
  end,
}
local names = { "add", "sub", "mul", "mix" }
local parts = { "1" }
for i = 0, 6499 do
  parts[#parts + 1] = tostring((i * 37 + 11) % 256)
  parts[#parts + 1] = names[i % 4 + 1]
end
local text = table.concat(parts, " ")
local function split(source)
  local words = {}
  for word in source:gmatch("[^ ]+") do
    words[#words + 1] = word
  end
  return words
end
local function run(word)
  local op = ops[word]
  if op then
    op()
  else
    push(tonumber(word) or 0)
  end
end
local total = 0
for round = 0, 39 do
  local words = split(text)
  for k = 1, #words do
    run(words[k])
  end
  total = (pop() + total + round) % 65521
end
print(total)
