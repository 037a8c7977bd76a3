' ReDim rules and array elements passed by reference.
On Error Resume Next
Dim fixed(3)
ReDim fixed(5)
Out.Echo Err.Number, UBound(fixed)           ' => 10 3
Err.Clear
ReDim Preserve fixed(6)
Out.Echo Err.Number                          ' => 10
Err.Clear
Dim dyn()
' An array not given its dimensions yet has no element, not even for no index.
Dim notYet
notYet = dyn()
Out.Echo Err.Number, IsEmpty(notYet)         ' => 9 True
Err.Clear
dyn() = 1
Out.Echo Err.Number                          ' => 9
Err.Clear
ReDim dyn(2)
Out.Echo Err.Number, UBound(dyn)             ' => 0 2
ReDim fixed("abc")
Out.Echo Err.Number                          ' => 10
Err.Clear
Out.Echo VarType(later)                      ' => 0
For k = 1 To 2
    Dim later(3)
    If k = 1 Then later(1) = "kept"
Next
Out.Echo VarType(later), later(1)            ' => 8204 kept
Dim n : n = 5
ReDim Preserve n(2)
Out.Echo Err.Number                          ' => 13
Err.Clear
' ReDim Preserve converts its bounds before it looks at the array.
ReDim Preserve fixed("abc")
Out.Echo Err.Number, UBound(fixed)           ' => 13 3
Err.Clear
' A fixed-size array stays fixed when passed by reference; a copy is dynamic.
Sub Grow(v)
    ReDim Preserve v(8)
End Sub
Sub Renew(v)
    ReDim v(8)
End Sub
Grow fixed
Out.Echo Err.Number, UBound(fixed)           ' => 10 3
Err.Clear
Renew fixed
Out.Echo Err.Number, UBound(fixed)           ' => 10 3
Err.Clear
Dim copied : copied = fixed
Grow copied
Out.Echo Err.Number, UBound(copied), UBound(fixed)   ' => 0 8 3
Grow dyn
Out.Echo Err.Number, UBound(dyn)             ' => 0 8
Err.Clear
Sub LocalFixed()
    On Error Resume Next
    Dim mine(2)
    Grow mine
    Out.Echo Err.Number, UBound(mine)        ' => 10 2
End Sub
LocalFixed
Err.Clear
' Erase empties a fixed-size array's elements and keeps its size, also
' through a reference and in a class; a dynamic array (a copy) loses both.
fixed(1) = "one"
copied = fixed
Erase fixed
Out.Echo UBound(fixed), "[" & fixed(1) & "]", UBound(copied), copied(1)   ' => 3 [] 3 one
fixed(3) = 3
Out.Echo fixed(3)                            ' => 3
Erase copied
Dim upper : upper = UBound(copied)
Out.Echo Err.Number                          ' => 9
Err.Clear
Sub EraseIt(v)
    Erase v
End Sub
fixed(2) = 2
EraseIt fixed
Out.Echo UBound(fixed), IsEmpty(fixed(2))    ' => 3 True
Sub EraseLocal()
    Dim grid(2, 1)
    grid(2, 1) = "x"
    Erase grid
    Out.Echo UBound(grid, 1), UBound(grid, 2), IsEmpty(grid(2, 1))   ' => 2 1 True
End Sub
EraseLocal
Class Shelf
    Public Slots(4)
    Public Sub Clear()
        Erase Slots
    End Sub
End Class
Dim onShelf : Set onShelf = New Shelf
onShelf.Slots(4) = "top"
onShelf.Clear
Out.Echo UBound(onShelf.Slots), IsEmpty(onShelf.Slots(4))   ' => 4 True
On Error GoTo 0
Sub Bump(v)
    v = v + 10
End Sub
Sub BumpByVal(ByVal v)
    v = v + 10
End Sub
Dim a(2), m(1, 1)
a(1) = 1
Bump a(1)
Out.Echo a(1)                                ' => 11
BumpByVal a(1)
Out.Echo a(1)                                ' => 11
Call Bump(a(1))
Out.Echo a(1)                                ' => 21
Bump (a(1))
Out.Echo a(1)                                ' => 21
m(1, 0) = 2
Bump m(1, 0)
Out.Echo m(1, 0)                             ' => 12
Function AddTo(v, d)
    v = v + d
    AddTo = v
End Function
Out.Echo AddTo(a(2), 4), a(2)                ' => 4 4
' Elements of arrays with several dimensions, wherever the array is held
' and however the indices read; the first index runs fastest in storage.
Function GridSum(g)
    Dim r, c, s
    For r = 0 To UBound(g, 1)
        For c = LBound(g, 2) To UBound(g, 2)
            s = s + g(r, c) * (c + 1)
        Next
    Next
    GridSum = s
End Function
Sub FillGrid(ByRef g)
    Dim r, c
    For r = 0 To UBound(g, 1): For c = 0 To UBound(g, 2): g(r, c) = r * 10 + c: Next: Next
End Sub
Dim grid2(2, 3), kept, flat
FillGrid grid2
Out.Echo grid2(2, 3), grid2(1, 0), GridSum(grid2)         ' => 23 10 360
For Each flat In grid2
    If flat = 1 Or flat = 10 Then Out.Echo "next after", flat  ' => next after 10
Next                                                        ' => next after 1
kept = grid2
kept(0, 0) = "changed"
Out.Echo grid2(0, 0), kept(0, 0)                            ' => 0 changed
Dim i1 : i1 = 1
Out.Echo grid2(i1 + 1, i1 * 2), grid2(1.5, 0.5), grid2("2", 1)   ' => 22 20 21
Class Board
    Public Cells(1, 1, 1)
    Public Sub Mark(x, y, z)
        Cells(x, y, z) = "m" & x & y & z
    End Sub
End Class
Dim onBoard : Set onBoard = New Board
onBoard.Mark 1, 0, 1
Out.Echo onBoard.Cells(1, 0, 1), IsEmpty(onBoard.Cells(0, 0, 0))   ' => m101 True
On Error Resume Next
Out.Echo grid2(3, 0)
Out.Echo Err.Number                                         ' => 9
Err.Clear
Out.Echo grid2(0)
Out.Echo Err.Number                                         ' => 9
Err.Clear
grid2(0, 4) = 1
Out.Echo Err.Number                                         ' => 9
Err.Clear
Out.Echo grid2(Empty, Null)
Out.Echo Err.Number                                         ' => 94
Err.Clear
On Error GoTo 0
