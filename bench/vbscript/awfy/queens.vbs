' Eight queens placed by backtracking, ten times: Boolean arrays.
Class Queens
    Private freeRows, freeMaxs, freeMins, queenRows

    Public Function Run()
        Dim result, i
        result = True
        For i = 1 To 10
            result = result And Solve()
        Next
        Run = result
    End Function

    Private Function Solve()
        Dim i
        ReDim freeRows(7), freeMaxs(15), freeMins(15), queenRows(7)
        For i = 0 To 7
            freeRows(i) = True
            queenRows(i) = -1
        Next
        For i = 0 To 15
            freeMaxs(i) = True
            freeMins(i) = True
        Next
        Solve = PlaceQueen(0)
    End Function

    Private Function PlaceQueen(c)
        Dim r
        PlaceQueen = True
        For r = 0 To 7
            If GetRowColumn(r, c) Then
                queenRows(r) = c
                SetRowColumn r, c, False
                If c = 7 Then Exit Function
                If PlaceQueen(c + 1) Then Exit Function
                SetRowColumn r, c, True
            End If
        Next
        PlaceQueen = False
    End Function

    Private Function GetRowColumn(r, c)
        GetRowColumn = freeRows(r) And freeMaxs(c + r) And freeMins(c - r + 7)
    End Function

    Private Sub SetRowColumn(r, c, v)
        freeRows(r) = v
        freeMaxs(c + r) = v
        freeMins(c - r + 7) = v
    End Sub
End Class

Function Benchmark()
    Dim q
    Set q = New Queens
    Benchmark = q.Run()
End Function

Function VerifyResult(result)
    VerifyResult = result
End Function
