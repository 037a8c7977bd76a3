' For...Next counters: whole-number steps up to the Long limit and counters the body changes.
Sub AtTheLimits()
    Dim i, n
    For i = 2147483646 To 2147483647
        n = n + 1
    Next
    Out.Echo n, i, TypeName(i)               ' => 2 2147483648 Double
    n = 0
    For i = -2147483647 To -2147483648 Step -1
        n = n + 1
    Next
    Out.Echo n, i, TypeName(i)               ' => 2 -2147483649 Double
    n = 0
    For i = 32766 To 32767
        n = n + 1
    Next
    Out.Echo n, i, TypeName(i)               ' => 2 32768 Long
End Sub
AtTheLimits
Sub ChangedInTheBody()
    Dim i, seen
    For i = 1 To 3
        seen = seen & i & " "
        i = i + 0.5
    Next
    Out.Echo seen & i                        ' => 1 2.5 4
    seen = ""
    For i = 1 To 5
        seen = seen & i & " "
        If i = 2 Then i = "3"
    Next
    Out.Echo seen & i                        ' => 1 2 4 5 6
End Sub
ChangedInTheBody
For j = 2147483646 To 2147483647
    m = m + 1
Next
Out.Echo m, j                                ' => 2 2147483648
