local function main()
    local s = "The quick brown fox jumps over the lazy dog. "
    while #s < 1048576 do
        s = s .. s
    end
    s = string.sub(s, 1, 1048576)
    local vowels = 0
    for i = 1, #s, 3 do
        if string.sub(s, i, i) == "o" then vowels = vowels + 1 end
    end
    local found = 0
    local at = string.find(s, "fox", 1, true)
    while at do
        found = found + 1
        at = string.find(s, "fox", at + 3, true)
    end
    local t = string.gsub(s, "lazy", "sleepy")
    t = string.gsub(t, "o", "0")
    return vowels + found + #t
end
result = main()
