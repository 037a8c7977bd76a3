' The suite's small library, as far as these benchmarks use it: its random
' number generator (the same sequence on every side).
Class Random
    Private seed

    Private Sub Class_Initialize()
        seed = 74755
    End Sub

    Public Function NextInt()
        seed = ((seed * 1309) + 13849) And 65535
        NextInt = seed
    End Function
End Class
