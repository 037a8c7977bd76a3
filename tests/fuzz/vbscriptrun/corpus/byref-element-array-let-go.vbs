Sub Touch(ByRef x)
    arr = Empty
    x = String(64, "x")
End Sub
Sub Resize(ByRef x)
    On Error Resume Next
    ReDim arr(1000)
    Erase arr
    ReDim Preserve arr(2000)
    x = String(64, "y")
End Sub
Sub Nested(ByRef held)
    outer = 0
    Touch held(1)
End Sub
arr = Array("a", "b", "c")
Resize arr(2)
Touch arr(1)
outer = Array(Array(1, 2), 3)
Nested outer(0)
b = Array(1, 2)
For Each v In b
    b = 0
    On Error Resume Next
    ReDim b(5)
Next
