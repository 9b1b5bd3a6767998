local s = ""
local found = 0
for i = 1, 100000 do
  s = s .. string.char(97 + i % 26)
  local part = string.sub(s, #s - 4, #s)
  if string.find(part, "xyz", 1, true) then
    found = found + 1
  end
end
print(#s)
print(found)
