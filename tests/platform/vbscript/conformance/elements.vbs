' Array elements read and written in place wherever the array is held (a
' local, a parameter by reference or by value, a field, a module-level
' variable) and by indices of every shape (a local, a local plus or minus a
' constant or another local, a constant, any expression), with the edges
' the general rules decide: indices outside the array or no whole numbers,
' values that are no numbers, shared arrays, arrays that change shape.
' Each case runs several times, so that the per-node paths are taken.

' Writes by each shape of index: the errors, then the array.
Function Writes(i, j)
    On Error Resume Next
    Dim a(3), r, k
    For k = 1 To 3
        r = ""
        a(i) = 1 : r = r & Err.Number & "/" : Err.Clear
        a(i + 1) = 2 : r = r & Err.Number & "/" : Err.Clear
        a(i - 1) = 3 : r = r & Err.Number & "/" : Err.Clear
        a(1 + i) = 4 : r = r & Err.Number & "/" : Err.Clear
        a(i + j) = 5 : r = r & Err.Number & "/" : Err.Clear
        a(i - j) = 6 : r = r & Err.Number & "/" : Err.Clear
        a(2) = 7 : r = r & Err.Number & "/" : Err.Clear
        a(i * 1) = 8 : r = r & Err.Number : Err.Clear
    Next
    Writes = r & " " & Join(a, ",")
End Function
Out.Echo Writes(0, 1), Writes(3, 1), Writes(2, -2)          ' => 0/0/9/0/0/9/0/0 8,5,7, 0/9/0/9/9/0/0/0 ,,7,8 0/0/0/0/0/9/0/0 5,3,8,4
' Doubles are rounded half to even; texts read as numbers; other values fail.
Out.Echo Writes(1.5, 0.5), Writes(2.5, 1), Writes(-0.5, 0.5) ' => 0/0/0/0/0/0/0/0 3,6,8, 0/9/0/9/9/0/0/0 ,,8, 0/0/9/0/0/9/0/0 8,,7,
Out.Echo Writes("1", 1), Writes("x", 1), Writes(Empty, 1)    ' => 0/0/0/0/0/0/0/0 6,8,7, 13/13/13/13/13/13/0/13 ,,7, 0/0/9/0/0/9/0/0 8,5,7,
Out.Echo Writes(Null, 1), Writes(True, 1)                    ' => 94/94/94/94/94/94/0/94 ,,7, 9/0/9/0/0/9/0/9 5,,7,
' An index past a Long overflows as the general rules say (error 6).
Out.Echo Writes(CLng(2147483647), 1), Writes(CInt(32767), 1) ' => 9/6/9/6/6/9/0/9 ,,7, 9/9/9/9/9/9/0/9 ,,7,

' Appends what the statement before gave (the error, the value read) and
' clears the error.
Sub Note(r, v)
    r = r & Err.Number & ":" & v & "/"
    Err.Clear
End Sub

' Reads by each shape of index: the error and the value read, as a value,
' as an operand and as a condition; then a write by an index of two locals
' and a constant, and the array.
Function Reads(i, j)
    On Error Resume Next
    Dim a, r, k, v
    For k = 1 To 3
        a = Array(10, 11, 12, 13)
        r = ""
        v = Empty : v = a(i) : Note r, v
        v = Empty : v = a(i + 1) : Note r, v
        v = Empty : v = a(i - j) : Note r, v
        v = Empty : v = 100 + a(i + j) : Note r, v
        v = Empty : v = a(i - j + 2) : Note r, v
        v = Empty : v = a(7 + (i - j)) : Note r, v
        v = "no"
        If a(j) > 11 Then v = "yes"
        Note r, v
        a(i + j - 1) = 99 : Note r, ""
    Next
    Reads = r & Join(a, ",")
End Function
Out.Echo Reads(1, 1), Reads(3, 3)                 ' => 0:11/0:12/0:10/0:112/0:12/9:/0:no/0:/10,99,12,13 0:13/9:/0:10/9:/0:12/9:/0:yes/9:/10,11,12,13
Out.Echo Reads(2.5, 0.5), Reads("2", "1")         ' => 0:12/9:/0:12/0:113/9:/9:/0:no/0:/10,11,99,13 0:12/0:13/0:11/9:/0:13/9:/0:no/9:/10,11,12,13
Out.Echo Reads(-1, 4), Reads("x", Null)           ' => 9:/0:10/9:/0:113/9:/0:12/9:yes/0:/10,11,99,13 13:/13:/94:/94:/94:/94:/94:yes/94:/10,11,12,13
' An index of two locals past a Long overflows as the general rules say (error 6).
Out.Echo Reads(CLng(2147483647), -1)             ' => 9:/6:/6:/9:/6:/6:/9:yes/9:/10,11,12,13

' An element as a condition, whatever it holds.
Function Truths(v)
    On Error Resume Next
    Dim a(1), k, r
    For k = 1 To 3
        a(1) = v
        r = "no"
        If a(1) Then r = "yes"
    Next
    Truths = r & Err.Number
End Function
Out.Echo Truths(True), Truths(0), Truths(2.5), Truths("0"), Truths(Null), Truths(Empty), Truths("x")
' => yes0 no0 yes0 no0 no0 no0 yes13

' Values of every kind written over elements holding every kind.
Class Boxed
    Public Default Property Get Value
        Value = 42
    End Property
End Class
Class Plain
End Class
Function Kinds()
    On Error Resume Next
    Dim a(4), t, o, p, k, held
    t = "text"
    Set o = New Boxed
    Set p = New Plain
    For k = 1 To 3
        a(0) = "x"
        a(0) = 5
        a(1) = t
        a(1) = True
        a(2) = o
        a(3) = Array(1, 2)
        held = a(3)
        held(0) = 9
        a(4) = p
    Next
    Kinds = TypeName(a(0)) & " " & a(0) & " " & TypeName(a(1)) & " " & TypeName(a(2)) & " " & a(2) & " " & _
        a(3)(0) & held(0) & " " & TypeName(a(4)) & " " & Err.Number
End Function
Out.Echo Kinds()                                  ' => Integer 5 Boolean Integer 42 19 Empty 438

' Arrays shared by assignment are copied before a write: the others keep
' their values, a parameter by value too.
Function Copies(n)
    Dim a(2), b, c, i
    For i = 0 To 2
        a(i) = i
    Next
    b = a
    For i = 0 To n
        b(i Mod 3) = b(i Mod 3) + 10
    Next
    c = b
    c(0) = "c"
    Copies = Join(a, ",") & " " & Join(b, ",") & " " & Join(c, ",")
End Function
Out.Echo Copies(2), Copies(4)                     ' => 0,1,2 10,11,12 c,11,12 0,1,2 20,21,12 c,21,12
Sub FillByRef(v, base)
    Dim i
    For i = 0 To UBound(v)
        v(i) = i + base
    Next
End Sub
Sub FillByVal(ByVal v, base)
    Dim i
    For i = 0 To UBound(v)
        v(i) = i + base
    Next
    Out.Echo Join(v, ",")
End Sub
Dim passed(3), other
FillByVal passed, 5                               ' => 5,6,7,8
Out.Echo Join(passed, ",")                        ' => ,,,
FillByRef passed, 1
other = passed
FillByRef other, 20
Out.Echo Join(passed, ","), Join(other, ",")      ' => 1,2,3,4 20,21,22,23

' Elements passed by reference are written back.
Sub Twice(x)
    x = x * 2
End Sub
Function Doubled(n)
    Dim a(3), i
    For i = 0 To 3
        a(i) = i + 1
    Next
    For i = 0 To n
        Twice a(i Mod 4)
    Next
    Doubled = Join(a, ",")
End Function
Out.Echo Doubled(5)                               ' => 4,8,6,8

' A field's array and a module-level array written from a method; a
' public field holding a dynamic array; a fixed one keeps refusing ReDim.
Dim moduleCells(4)
Class Grid
    Private cells(4)
    Public Wide
    Public Sub Fill(n)
        Dim i
        ReDim Wide(n)
        For i = 0 To 4
            cells(i) = i * i
            moduleCells(i) = cells(i) + 1
        Next
        For i = 0 To n
            Wide(i) = cells(i Mod 5) > 4
        Next
        Twice moduleCells(4)
        Twice cells(3)
    End Sub
    Public Function Show()
        Show = Join(cells, ",") & " " & Join(moduleCells, ",") & " " & Join(Wide, ",")
    End Function
    Public Function Refuse()
        On Error Resume Next
        ReDim cells(9)
        Refuse = Err.Number & " " & UBound(cells)
    End Function
End Class
Dim board
Set board = New Grid
board.Fill 6
Out.Echo board.Show()                 ' => 0,1,4,18,16 1,2,5,10,34 False,False,False,True,True,False,False
Out.Echo board.Refuse()               ' => 10 4
board.Wide(1) = "set"
Out.Echo board.Wide(1), UBound(board.Wide)   ' => set 6

' A module-level array that grows and is erased between writes.
Dim grown()
Function Grow(n)
    On Error Resume Next
    Dim i
    For i = 0 To n
        ReDim Preserve grown(i)
        grown(i) = i * 2
    Next
    Grow = Join(grown, ",")
    Erase grown
    grown(0) = 1
    Grow = Grow & " " & Err.Number
End Function
Out.Echo Grow(4), Grow(1)                         ' => 0,2,4,6,8 9 0,2 9

' More than one dimension, and the wrong number of indices.
Function Matrix()
    On Error Resume Next
    Dim m(2, 3), a(1), i, j, r
    For i = 0 To 2
        For j = 0 To 3
            m(i, j) = i * 10 + j
        Next
    Next
    r = m(2, 3) & " " & m(1, 2)
    m(3, 0) = 1 : r = r & " " & Err.Number : Err.Clear
    m(0, 4) = 1 : r = r & " " & Err.Number : Err.Clear
    m(1) = 1 : r = r & " " & Err.Number : Err.Clear
    r = r & " " & m(1) : r = r & " " & Err.Number : Err.Clear
    a(1, 1) = 1 : r = r & " " & Err.Number : Err.Clear
    Twice m(2, 1)
    Matrix = r & " " & m(2, 1)
End Function
Out.Echo Matrix(), Matrix()                       ' => 23 12 9 9 9 9 9 42 23 12 9 9 9 9 9 42

' Indexing a value that is no array.
Function NotArray(v)
    On Error Resume Next
    Dim x, r, k
    For k = 1 To 3
        x = v
        x(0) = 1 : r = Err.Number : Err.Clear
        r = r & " " & x(0) : r = r & " " & Err.Number : Err.Clear
    Next
    NotArray = r
End Function
Out.Echo NotArray(5), NotArray(Empty), NotArray("abc")   ' => 13 13 13 13 13 13

' Module-level names read as operands: an array's elements and a
' function's calls, in sums and in assignments.
Dim steps(3)
Function Stepped(i)
    Stepped = i * 10
End Function
Function Sums()
    Dim i, viaArray, viaCall, last
    For i = 0 To 3
        steps(i) = i + 1
    Next
    For i = 0 To 3
        viaArray = viaArray + steps(i)
        viaCall = viaCall + Stepped(i)
        last = steps(i)
    Next
    Sums = viaArray & " " & viaCall & " " & last & " " & (steps(1) - Stepped(1))
End Function
Out.Echo Sums()                                   ' => 10 60 4 -8

' Code at module level: the array and its index both module-level names,
' read as numbers. The index a Double (rounded half to even), a text,
' Empty, a function, a sum; names defined while a loop writes (the names
' looked up again); an index outside the array; a procedure reading the
' same names.
Const third = 2
Dim cells(5), at, seen
Function Pick()
    Pick = 1
End Function
Sub Bump()
    cells(at) = cells(at) + 100
End Sub
For at = 0 To 5
    If at = 2 Then ExecuteGlobal "Dim late" & at
    cells(at) = at * 3
Next
at = 2.5 : seen = cells(at) + 0
at = 3.5 : seen = seen & " " & (cells(at) + 0)
at = "1" : seen = seen & " " & (cells(at) + 0)
at = Empty : seen = seen & " " & (cells(at) + 0) & " " & (cells(Pick) + 0) & " " & (Stepped(at + 2) + 0)
seen = seen & " " & (cells(third) + 0) & " " & (cells(third + 1) + 0)
at = 4 : cells(at + 1) = True : seen = seen & " " & cells(5)
Bump : seen = seen & " " & (cells(4) + 0)
at = 0 : If cells(at) Then seen = seen & " nonzero" Else seen = seen & " zero"
On Error Resume Next
at = 6 : cells(at) = 1 : seen = seen & " " & Err.Number : Err.Clear
at = -1 : seen = seen & " " & (cells(at) + 0) : seen = seen & " " & Err.Number : Err.Clear
On Error GoTo 0
Out.Echo seen, Join(cells, ",")   ' => 6 12 3 0 3 20 6 9 True 112 zero 9 9 0,3,6,9,112,True
