-- Counter is the benchmark's host object (a C++ object behind Lua's C API),
-- as it is the VBScript program's.
local function main()
    for i = 1, 1000000 do
        Counter:Add(i)
    end
    return Counter:Total()
end
result = main()
