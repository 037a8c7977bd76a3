-- The primes below 5000 by Eratosthenes' sieve: a Boolean array passed on.
local function sieve(flags, size)
    local prime_count = 0
    for i = 2, size do
        if flags[i - 1] then
            prime_count = prime_count + 1
            local k = i + i
            while k <= size do
                flags[k - 1] = false
                k = k + i
            end
        end
    end
    return prime_count
end

local bench = {}

function bench.benchmark()
    local flags = {}
    for i = 1, 5000 do
        flags[i] = true
    end
    return sieve(flags, 5000)
end

function bench.verify_result(result)
    return result == 669
end

return bench
