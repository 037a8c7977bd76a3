' Every permutation of six elements, counted: recursion and array swaps.
Class Permutations
    Private count, v

    Public Function Run()
        count = 0
        v = Array(0, 0, 0, 0, 0, 0)
        Permute 6
        Run = count
    End Function

    Private Sub Permute(n)
        Dim n1, i
        count = count + 1
        If n <> 0 Then
            n1 = n - 1
            Permute n1
            For i = n1 To 0 Step -1
                Swap n1, i
                Permute n1
                Swap n1, i
            Next
        End If
    End Sub

    Private Sub Swap(i, j)
        Dim tmp
        tmp = v(i)
        v(i) = v(j)
        v(j) = tmp
    End Sub
End Class

Function Benchmark()
    Dim p
    Set p = New Permutations
    Benchmark = p.Run()
End Function

Function VerifyResult(result)
    VerifyResult = (result = 8660)
End Function
