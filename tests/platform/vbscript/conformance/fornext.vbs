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
' A module-level counter: the body, and a procedure it calls, may change it.
Dim k, trail
Sub Skip()
    k = k + 2
End Sub
For k = 1 To 10
    trail = trail & k & " "
    If k = 3 Then Skip
    If k = 8 Then k = 8.5
Next
Out.Echo trail & k                           ' => 1 2 3 6 7 8 9.5 10.5
trail = ""
For k = CInt(32766) To 32767
    trail = trail & TypeName(k) & " "
Next
Out.Echo trail & TypeName(k) & " " & k       ' => Integer Integer Long 32768
' A module-level array written with constants, the index a module-level counter.
Dim marks(4)
For k = 0 To 4 Step 2
    marks(k) = True
    marks(k + 1 - 1) = marks(k) And k < 4
Next
marks(1) = 7
marks(3) = "text"
marks(3) = False
Out.Echo Join(Array(marks(0), marks(1), marks(2), marks(3), marks(4)))   ' => True 7 True False False
' A counter that names a constant is refused as every assignment to it is,
' naming it: a constant of the text, of the runtime, a procedure's own, at
' module level and inside a procedure, For and For Each.
Const Fixed = 3
On Error Resume Next
For Fixed = 1 To 2
Next
Out.Echo Err.Number, Err.Description, Fixed  ' => 501 Illegal assignment: 'Fixed' 3
Err.Clear
For vbCr = 1 To 2
Next
Out.Echo Err.Number, Err.Description         ' => 501 Illegal assignment: 'vbCr'
Err.Clear
On Error GoTo 0
Function Refusals()
    Const Own = 1
    Dim seen
    On Error Resume Next
    For Fixed = 1 To 2
    Next
    seen = Err.Number & " " & Err.Description
    Err.Clear
    For Own = 1 To 2 Step 1
    Next
    seen = seen & "; " & Err.Description
    Err.Clear
    Fixed = 4
    seen = seen & "; " & Err.Description
    Err.Clear
    For Each Own In Array(1)
    Next
    Refusals = seen & "; " & Err.Description & "; " & Fixed & Own
End Function
Out.Echo Refusals()
' => 501 Illegal assignment: 'Fixed'; Illegal assignment: 'Own'; Illegal assignment: 'Fixed'; Illegal assignment: 'Own'; 31
