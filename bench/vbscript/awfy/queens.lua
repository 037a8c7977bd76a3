-- Eight queens placed by backtracking, ten times: Boolean arrays.
local Queens = {}
Queens.__index = Queens

function Queens:run()
    local result = true
    for _ = 1, 10 do
        result = result and self:solve()
    end
    return result
end

function Queens:solve()
    self.free_rows, self.free_maxs, self.free_mins, self.queen_rows = {}, {}, {}, {}
    for i = 1, 8 do
        self.free_rows[i] = true
        self.queen_rows[i] = -1
    end
    for i = 1, 16 do
        self.free_maxs[i] = true
        self.free_mins[i] = true
    end
    return self:place_queen(0)
end

function Queens:place_queen(c)
    for r = 0, 7 do
        if self:get_row_column(r, c) then
            self.queen_rows[r + 1] = c
            self:set_row_column(r, c, false)
            if c == 7 then
                return true
            end
            if self:place_queen(c + 1) then
                return true
            end
            self:set_row_column(r, c, true)
        end
    end
    return false
end

function Queens:get_row_column(r, c)
    return self.free_rows[r + 1] and self.free_maxs[c + r + 1] and self.free_mins[c - r + 8]
end

function Queens:set_row_column(r, c, v)
    self.free_rows[r + 1] = v
    self.free_maxs[c + r + 1] = v
    self.free_mins[c - r + 8] = v
end

local bench = {}

function bench.benchmark()
    return setmetatable({}, Queens):run()
end

function bench.verify_result(result)
    return result
end

return bench
