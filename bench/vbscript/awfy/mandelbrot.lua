-- The Mandelbrot set's bitmap folded into one number: floating point loops.
-- The size is the inner iteration count, as in the suite.
local function mandelbrot(size)
    local sum, byte_acc, bit_num = 0, 0, 0
    local y = 0
    while y < size do
        local ci = (2.0 * y / size) - 1.0
        local x = 0
        while x < size do
            local zr
            local zrzr, zi, zizi = 0.0, 0.0, 0.0
            local cr = (2.0 * x / size) - 1.5
            local z = 0
            local not_done = true
            local escape = 0
            while not_done and z < 50 do
                zr = zrzr - zizi + cr
                zi = 2.0 * zr * zi + ci
                zrzr = zr * zr
                zizi = zi * zi
                if zrzr + zizi > 4.0 then
                    not_done = false
                    escape = 1
                end
                z = z + 1
            end
            byte_acc = (byte_acc << 1) + escape
            bit_num = bit_num + 1
            if bit_num == 8 then
                sum = sum ~ byte_acc
                byte_acc = 0
                bit_num = 0
            elseif x == size - 1 then
                byte_acc = byte_acc << (8 - bit_num)
                sum = sum ~ byte_acc
                byte_acc = 0
                bit_num = 0
            end
            x = x + 1
        end
        y = y + 1
    end
    return sum
end

local bench = {}

function bench.inner_benchmark_loop(inner_iterations)
    local result = mandelbrot(inner_iterations)
    if inner_iterations == 500 then return result == 191 end
    if inner_iterations == 750 then return result == 50 end
    if inner_iterations == 1 then return result == 128 end
    return false
end

return bench
