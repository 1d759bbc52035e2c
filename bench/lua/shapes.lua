-- 3,000 shapes (tables with a kind and sizes) and a table of kinds, each a
-- table of functions taking the shape; 200 rounds ask every shape for its area
-- through its kind's function, then grow it. The functions keep their values
-- in local names. Prints the sum of the areas modulo 65521.
local kinds = {
  square = {
    area = function(s)
      return s.side * s.side
    end,
    grow = function(s)
      s.side = (s.side + 1) % 50
    end,
  },
  rectangle = {
    area = function(s)
      return s.width * s.height
    end,
    grow = function(s)
      s.width = s.height
      s.height = (s.width + 3) % 40
    end,
  },
  triangle = {
    area = function(s)
      local b = s.base
      return b * s.height // 2
    end,
    grow = function(s)
      s.base = (s.base + 7) % 60
    end,
  },
}
local kindNames = { "square", "rectangle", "triangle" }
local n = 3000
local shapes = {}
for i = 0, n - 1 do
  shapes[i] = { kind = kindNames[i % 3 + 1], side = i % 50, width = i % 7, height = i % 11, base = i % 60 }
end
local function send(s, m)
  return kinds[s.kind][m](s)
end
local total = 0
for _ = 1, 200 do
  for i = 0, n - 1 do
    local s = shapes[i]
    total = (total + send(s, "area")) % 65521
    send(s, "grow")
  end
end
print(total)
