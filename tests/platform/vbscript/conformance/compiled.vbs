' Operators, stores, calls and members on the engine's fast paths give what
' the general rules give: each case runs in a procedure (locals, parameters,
' fields), several times over, so that the per-site paths and caches are
' taken, then fall back when the values change.
Function Ops(a, b)
    Ops = TypeName(a \ b) & " " & (a \ b) & " " & TypeName(a Mod b) & " " & (a Mod b)
End Function
Dim k
For k = 1 To 3
    Out.Echo Ops(CLng(17), 5), Ops(-17, 5), Ops(CInt(7), CInt(2))   ' => Long 3 Long 2 Integer -3 Integer -2 Integer 3 Integer 1
Next
' => Long 3 Long 2 Integer -3 Integer -2 Integer 3 Integer 1
' => Long 3 Long 2 Integer -3 Integer -2 Integer 3 Integer 1
Out.Echo Ops(7.5, 2), Ops(6.5, 4), Ops(CLng(9), 2.6)         ' => Long 4 Long 0 Long 1 Long 2 Long 3 Long 0
Out.Echo Ops(CInt(-32768), CInt(-1))                          ' => Long 32768 Integer 0
Out.Echo Ops(CLng(-2147483647) - 1, -1)                       ' => Double 2147483648 Long 0
Function Errors(a, b)
    On Error Resume Next
    Dim r
    r = a \ b
    Errors = Err.Number
    Err.Clear
    r = a Mod b
    Errors = Errors & " " & Err.Number
    Err.Clear
    r = a ^ b
    Errors = Errors & " " & Err.Number
End Function
For k = 1 To 2
    Out.Echo Errors(5, 0), Errors(0, -1), Errors(-8, 0.5), Errors(3e10, 2)   ' => 11 11 0 0 0 11 11 11 5 6 6 0
Next
' => 11 11 0 0 0 11 11 11 5 6 6 0
Function Logic(a, b)
    Logic = TypeName(a And b) & " " & (a And b) & " " & (a Or b) & " " & (a Xor b) & " " & (Not a) & " " & TypeName(Not a)
End Function
Out.Echo Logic(CLng(12), 10), Logic(CInt(12), CInt(10))    ' => Long 8 14 6 -13 Long Integer 8 14 6 -13 Integer
Out.Echo Logic(True, False), Logic(2.5, 3)           ' => Boolean False True True False Boolean Long 2 3 1 -3 Long
Function Powers(a, b)
    Powers = TypeName(a ^ b) & " " & (a ^ b) & " " & TypeName(-a) & " " & (-a)
End Function
Out.Echo Powers(2, 10), Powers(CInt(-32768), 1)      ' => Double 1024 Integer -2 Double -32768 Long 32768
Out.Echo Powers(CLng(-2147483647) - 1, 0)            ' => Double 1 Double 2147483648
Sub Flags(n)
    Dim f(), i
    ReDim f(n)
    For i = 0 To n
        f(i) = (i Mod 2 = 0)
        f(i) = f(i) And True
    Next
    f(n) = False
    Out.Echo TypeName(f(0)), f(0), f(1), f(n)
End Sub
Flags 4                                              ' => Boolean True False False
Sub Sieve(flags, ByVal size, count)
    Dim i, j
    For i = 2 To size
        If flags(i) Then
            count = count + 1
            For j = i + i To size Step i
                flags(j) = False
            Next
        End If
    Next
End Sub
Dim primes(100), found
For k = 0 To 100
    primes(k) = True
Next
found = 0
Sieve primes, 100, found
Out.Echo found, primes(97), primes(99), TypeName(primes(4))   ' => 25 True False Boolean
Function Tak(x, y, z)
    If y < x Then
        Tak = Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
    Else
        Tak = z
    End If
End Function
Out.Echo Tak(12, 8, 4)                                ' => 5
Sub Twice(a, b)
    a = a * 2
    b = b * 2
End Sub
Function Id(v)
    Id = v
End Function
Dim list(3)
list(1) = 5
list(2) = 7
Twice list(1), Id(list(2))
Out.Echo list(1), list(2)                              ' => 10 7
Sub TwiceByVal(ByVal a, b)
    a = a * 2
    b = b * 2
End Sub
TwiceByVal list(1), list(2)
Out.Echo list(1), list(2)                              ' => 10 14
Class Point
    Public X, Y
End Class
Class Polar
    Private r
    Public Property Get X
        X = r * 10
    End Property
    Public Property Let X(v)
        r = v
    End Property
End Class
Function ReadX(o)
    ReadX = o.X + 1
End Function
Sub WriteX(o, v)
    o.X = v
End Sub
Dim p, q
Set p = New Point
Set q = New Polar
For k = 1 To 3
    WriteX p, k
    WriteX q, k
    Out.Echo ReadX(p), ReadX(q)
Next
' => 2 11
' => 3 21
' => 4 31
WriteX p, "4"
Out.Echo ReadX(p), TypeName(p.X)                       ' => 5 String
Function XOrError(o)
    On Error Resume Next
    XOrError = o.X
    If Err.Number <> 0 Then XOrError = "error " & Err.Number
End Function
Dim none
Set none = Nothing
For k = 1 To 2
    Out.Echo XOrError(p), XOrError(none), XOrError(5), XOrError(q)   ' => 4 error 91 error 424 30
Next
' => 4 error 91 error 424 30
Class Board
    Private cells, marks(2)
    Public Sub Fill(n)
        Dim i
        ReDim cells(n)
        For i = 0 To n
            cells(i) = i * i
            marks(i Mod 3) = (i > 1)
        Next
    End Sub
    Public Function Total()
        Dim i
        For i = 0 To UBound(cells)
            Total = Total + cells(i)
        Next
        Total = Total & " " & marks(0) & " " & marks(1) & " " & TypeName(marks(2))
    End Function
End Class
Dim grid
Set grid = New Board
grid.Fill 4
Out.Echo grid.Total()                                 ' => 30 True True Boolean
' Methods called with their arguments in the callee's slots: by reference,
' an index into what a method without parameters returns, and an object
' that lets go of itself while its method runs.
Class Counter
    Public Total
    Public Sub Add(n)
        Total = Total + n
        n = 0
    End Sub
    Public Function Items()
        Items = Array(10, 20, 30)
    End Function
    Public Sub Twice(v)
        Add v
        Add v
    End Sub
End Class
Class Node
    Public Value
    Public Function Release(self)
        Set self = Nothing
        Release = Value * 2
    End Function
End Class
Sub UseObjects()
    Dim c, amount, o, r
    Set c = New Counter
    c.Total = 0
    amount = 5
    c.Add amount
    Out.Echo c.Total, amount, c.Items(1)               ' => 5 0 20
    amount = 3
    c.Twice amount
    Out.Echo c.Total, amount                           ' => 8 0
    For amount = 1 To 2
        Set o = New Node
        o.Value = amount
        r = o.Release(o)
        Out.Echo r, TypeName(o)
    Next
End Sub
UseObjects
' => 2 Nothing
' => 4 Nothing
' The logical operators over stored Booleans and comparisons, and where
' they meet numbers or Null.
Function Logic2(a, b, c)
    Logic2 = TypeName(a And b) & " " & (a And b) & " " & (Not a Or b) & " " & (a Xor (b < c)) & " " & (a Imp b) & " " & (a Eqv b)
End Function
For k = 1 To 2
    Out.Echo Logic2(True, False, 1), Logic2(Null, False, 1), Logic2(False, Null, Null), Logic2(True, 5, 1)
Next
' => Boolean False False False False False Boolean False     Boolean False True  True  Integer 5 5 True 5 5
' => Boolean False False False False False Boolean False     Boolean False True  True  Integer 5 5 True 5 5
