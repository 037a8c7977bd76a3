' Names: parameters, constants and arrays declared in blocks.
Const Size = 5
Function Area(Size)
    Area = Size * Size
End Function
Out.Echo Area(3), Size                       ' => 9 5
Sub Blocks()
    If True Then
        Const Inner = "inner const"
    End If
    Out.Echo Inner                           ' => inner const
    Dim i
    For i = 1 To 2
        Dim a(3)
        a(i) = i
    Next
    Out.Echo UBound(a), a(2)                 ' => 3 2
End Sub
Blocks
If True Then
    Dim top(2)
    Const TopConst = 42
End If
top(1) = "t"
Out.Echo UBound(top), top(1), TopConst       ' => 2 t 42
For k = 1 To 1
    Dim inLoop(4)
Next
Out.Echo UBound(inLoop)                      ' => 4
