-- Twenty arithmetic expressions nested 100 deep in parentheses, joined by
-- "+", made once as text (16,000 words); each of 60 rounds splits the text on
-- blanks and evaluates it by a recursive-descent parser whose functions keep
-- their values in local names (300 deep at the innermost parenthesis),
-- numbers read by tonumber. Prints the sum of the rounds' values modulo 65521.
local text = "0"
for j = 1, 20 do
  local e = tostring(j)
  for level = 1, 100 do
    e = "( " .. e .. " ) * " .. tostring((level * j * 7 + 3) % 10 + 1)
      .. " + " .. tostring((level + j) % 9) .. " - " .. tostring((level * 3 + j) % 5)
  end
  text = text .. " + " .. e
end
local words, count, p
local function peek()
  if p < count then
    return words[p]
  end
  return ""
end
local expr
local function factor()
  local t = peek()
  p = p + 1
  if t == "(" then
    local v = expr()
    p = p + 1
    return v
  end
  return tonumber(t) or 0
end
local function term()
  local v = factor()
  while peek() == "*" do
    p = p + 1
    v = v * factor() % 65521
  end
  return v
end
function expr()
  local v = term()
  while true do
    local t = peek()
    if t == "+" then
      p = p + 1
      v = (v + term()) % 65521
    elseif t == "-" then
      p = p + 1
      v = (v - term() + 65521) % 65521
    else
      return v
    end
  end
end
local total = 0
for round = 0, 59 do
  words, count, p = {}, 0, 0
  for word in text:gmatch("[^ ]+") do
    words[count] = word
    count = count + 1
  end
  total = (total + expr() + round) % 65521
end
print(total)
