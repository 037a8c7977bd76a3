' The primes below 5000 by Eratosthenes' sieve: a Boolean array passed on.
Function Sieve(flags, size)
    Dim primeCount, i, k
    primeCount = 0
    For i = 2 To size
        If flags(i - 1) Then
            primeCount = primeCount + 1
            k = i + i
            Do While k <= size
                flags(k - 1) = False
                k = k + i
            Loop
        End If
    Next
    Sieve = primeCount
End Function

Function Benchmark()
    Dim flags(4999), i
    For i = 0 To 4999
        flags(i) = True
    Next
    Benchmark = Sieve(flags, 5000)
End Function

Function VerifyResult(result)
    VerifyResult = (result = 669)
End Function
