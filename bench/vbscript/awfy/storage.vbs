' A tree of arrays built to depth seven: allocation of many small arrays.
Class Storage
    Private count

    Public Function Run()
        Dim random, tree
        Set random = New Random
        count = 0
        tree = BuildTreeDepth(7, random)
        Run = count
    End Function

    Private Function BuildTreeDepth(depth, random)
        Dim leaf, node(3), i
        count = count + 1
        If depth = 1 Then
            ReDim leaf(random.NextInt() Mod 10)
            BuildTreeDepth = leaf
        Else
            For i = 0 To 3
                node(i) = BuildTreeDepth(depth - 1, random)
            Next
            BuildTreeDepth = node
        End If
    End Function
End Class

Function Benchmark()
    Dim s
    Set s = New Storage
    Benchmark = s.Run()
End Function

Function VerifyResult(result)
    VerifyResult = (result = 5461)
End Function
