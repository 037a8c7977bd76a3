' Linked lists made, walked and compared recursively (the Takeuchi tail).
Class Element
    Public Value
    Public NextElement

    Private Sub Class_Initialize()
        Set NextElement = Nothing
    End Sub

    Public Function Length()
        If NextElement Is Nothing Then
            Length = 1
        Else
            Length = 1 + NextElement.Length()
        End If
    End Function
End Class

Function MakeList(length)
    Dim e
    If length = 0 Then
        Set MakeList = Nothing
    Else
        Set e = New Element
        e.Value = length
        Set e.NextElement = MakeList(length - 1)
        Set MakeList = e
    End If
End Function

Function IsShorterThan(x, y)
    Dim xTail, yTail
    Set xTail = x
    Set yTail = y
    Do While Not yTail Is Nothing
        If xTail Is Nothing Then
            IsShorterThan = True
            Exit Function
        End If
        Set xTail = xTail.NextElement
        Set yTail = yTail.NextElement
    Loop
    IsShorterThan = False
End Function

Function Tail(x, y, z)
    If IsShorterThan(y, x) Then
        Set Tail = Tail(Tail(x.NextElement, y, z), Tail(y.NextElement, z, x), Tail(z.NextElement, x, y))
    Else
        Set Tail = z
    End If
End Function

Function Benchmark()
    Dim result
    Set result = Tail(MakeList(15), MakeList(10), MakeList(6))
    Benchmark = result.Length()
End Function

Function VerifyResult(result)
    VerifyResult = (result = 10)
End Function
