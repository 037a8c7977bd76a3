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
' Booleans stored where numbers go: into locals, elements of local, field
' and module-level arrays, fields and module-level variables, from
' constants, variables, elements and conditions; first often enough for the
' per-site paths, then values of other types, then Booleans again.
Dim shared(3), sharedFlag
Class Holder
    Public Flag, Cells
    Private marks(3)
    Public Function Store(v, n)
        Dim i, held, arr(3)
        Cells = Array(0, 0, 0, 0)
        For i = 0 To n
            held = v
            arr(i Mod 4) = held
            marks(i Mod 4) = arr(i Mod 4)
            Cells(i Mod 4) = (v And marks(i Mod 4))
            Flag = marks(i Mod 4) Or False
            shared(i Mod 4) = Not marks(i Mod 4)
            sharedFlag = (i < n) And v
        Next
        Store = TypeName(held) & " " & held & " " & TypeName(arr(0)) & " " & arr(0) & " " & TypeName(Cells(1)) & " " & _
            Cells(1) & " " & TypeName(Flag) & " " & Flag & " " & TypeName(shared(2)) & " " & shared(2) & " " & _
            TypeName(sharedFlag) & " " & sharedFlag
    End Function
End Class
Dim keeper
Set keeper = New Holder
Out.Echo keeper.Store(True, 20)                      ' => Boolean True Boolean True Boolean True Boolean True Boolean False Boolean False
Out.Echo keeper.Store(False, 20)                     ' => Boolean False Boolean False Boolean False Boolean False Boolean True Boolean False
Out.Echo keeper.Store(6, 3)                          ' => Integer 6 Integer 6 Integer 6 Integer 6 Integer -7 Integer 0
Out.Echo keeper.Store(Null, 3)                       ' => Null  Null  Null  Null  Null  Boolean False
Out.Echo keeper.Store(True, 3)                       ' => Boolean True Boolean True Boolean True Boolean True Boolean False Boolean False
Sub SetFlag(x, v)
    x = v
End Sub
Dim flagList(2)
For k = 0 To 11
    SetFlag flagList(k Mod 3), (k Mod 2 = 0)
Next
Out.Echo TypeName(flagList(0)), flagList(0), flagList(1), flagList(2) ' => Boolean False True False
Function Overwrite(v, n)
    Dim x, y, i, o
    For i = 1 To n
        x = "text"
        x = v
        Set y = New Holder
        y = True
        Set o = New Holder
        o.Flag = "text"
        o.Flag = v
    Next
    Overwrite = TypeName(x) & " " & x & " " & TypeName(y) & " " & TypeName(o.Flag)
End Function
Out.Echo Overwrite(True, 12), Overwrite(3, 2), Overwrite(False, 2)
' => Boolean True Boolean Boolean Integer 3 Boolean Integer Boolean False Boolean Boolean
Function OutOfRange(n)
    On Error Resume Next
    Dim a(2), i
    For i = 0 To n
        a(i) = True
    Next
    OutOfRange = Err.Number & " " & a(2) & " " & TypeName(a(1))
End Function
Out.Echo OutOfRange(12)                              ' => 9 True Boolean
' Loop tests comparing a local with a constant or a local, over values that
' are no plain numbers (Empty, Null, texts) as well.
Function Steps(limit)
    Dim x, n, t
    n = 0
    Do While x < limit
        x = x + 1
        n = n + 1
    Loop
    Do Until x <= 0.5
        x = x - 0.75
        n = n + 1
    Loop
    t = "10"
    Do While n < t
        n = n + 4
        If n > 30 Then Exit Do
    Loop
    Steps = n & " " & TypeName(x) & " " & x
End Function
Out.Echo Steps(5), Steps(Null), Steps(CInt(2)), Steps(2.5) ' => 31 Double 0.5 32 Empty  32 Double 0.5 31 Double 0
' A constant on the left of + and *, over numbers that widen and values
' that are no plain numbers.
Function LeftConstant(x)
    Dim i, r
    For i = 1 To 10
        r = TypeName(2 + x) & " " & (2 + x) & " " & TypeName(2 * x) & " " & (2 * x) & " " & (1.5 * x * 2) & " " & (3 + Abs(x))
    Next
    LeftConstant = r
End Function
Out.Echo LeftConstant(CInt(32767)), LeftConstant(CInt(-16385))
' => Long 32769 Long 65534 98301 32770 Integer -16383 Long -32770 -49155 16388
Out.Echo LeftConstant(CLng(2147483647)), LeftConstant(0.25)
' => Double 2147483649 Double 4294967294 6442450941 2147483650 Double 2.25 Double 0.5 0.75 3.25
Out.Echo LeftConstant("3"), LeftConstant(True), LeftConstant(Empty)
' => Double 5 Double 6 9 6 Integer 1 Integer -2 -3 4 Integer 2 Integer 0 0 3
Out.Echo LeftConstant(CByte(200)), LeftConstant(CCur(1.5)), TypeName(2 + CSng(1.5))
' => Integer 202 Integer 400 600 203 Currency 3.5 Currency 3 4.5 4.5 Single
' For headers of numbers of each subtype, and of values that are none.
Function Loops(a, b, s)
    Dim i, n, t
    For i = a To b Step s
        n = n + 1
        t = TypeName(i)
    Next
    Loops = n & " " & t & " " & TypeName(i) & " " & i
End Function
Out.Echo Loops(1, 3, 1), Loops(CInt(1), CLng(3), CInt(1)), Loops(0.5, 2, 0.5), Loops(3, 1, -1)
' => 3 Integer Integer 4 3 Integer Integer 4 4 Double Double 2.5 3 Integer Integer 0
Out.Echo Loops("1", 3, 1), Loops(CByte(1), 3, 1), Loops(-0.5, 0, 0.25), Loops(1, "2", 1)
' => 3 Double Double 4 3 Integer Integer 4 3 Double Double 0.25 2 Integer Integer 3
Out.Echo Loops(CLng(5), 7, CInt(2)), Loops(CInt(32766), 32767, 1), Loops(True, 1, 1), Loops(1, 2, CCur(0.5))
' => 2 Long Long 9 2 Integer Long 32768 3 Integer Integer 2 3 Currency Currency 2.5
' A local copied into another: each subtype as it is, over locals that
' held texts and arrays, and into a parameter bound to the caller's variable.
Sub Into(target, value)
    Dim v
    v = value
    target = v
End Sub
Function Copies(value)
    Dim i, a, b, r, c
    For i = 1 To 3
        If i = 2 Then a = "text" : b = "text"
        If i = 3 Then a = Array(1, 2) : b = Array(3)
        a = value
        b = a
        r = r & TypeName(b) & " "
    Next
    Into c, value
    Copies = r & TypeName(c) & " " & (IsNull(b) Or b = value) & " " & (IsNull(c) Or c = value)
End Function
Out.Echo Copies(CInt(3)), Copies(CLng(-4)), Copies(CSng(1.5)), Copies(2.25)
' => Integer Integer Integer Integer True True Long Long Long Long True True Single Single Single Single True True Double Double Double Double True True
Out.Echo Copies(CCur(1.5)), Copies(DateSerial(2020, 1, 2)), Copies(True), Copies(CByte(7))
' => Currency Currency Currency Currency True True Date Date Date Date True True Boolean Boolean Boolean Boolean True True Byte Byte Byte Byte True True
Out.Echo Copies(Null), Copies(Empty), Copies("abc")
' => Null Null Null Null True True Empty Empty Empty Empty True True String String String String True True
' Select Case over a number subject: literal numbers, ranges and Is met as
' numbers; texts, variables, calls, Empty, Null and Booleans as the general
' rules meet them, each Case value evaluated only until one matches.
Dim caseLog
Function Logged(v)
    caseLog = caseLog & "[" & v & "]"
    Logged = v
End Function
Function Kind(v)
    Dim limit
    limit = 20
    caseLog = ""
    Select Case v
    Case 0: Kind = "zero"
    Case 1, 2.5, -3: Kind = "listed"
    Case 4 To 6: Kind = "range"
    Case Is > 1000: Kind = "big"
    Case Is <= -10: Kind = "low"
    Case "7": Kind = "seven"
    Case 8 To limit: Kind = "limit"
    Case Logged(21), Logged(22): Kind = "called"
    Case limit + 3: Kind = "sum"
    Case Else: Kind = "else"
    End Select
    Kind = TypeName(v) & ":" & Kind & caseLog
End Function
For k = 1 To 3
    Out.Echo Kind(0), Kind(CLng(2) + 0.5), Kind(-3), Kind(CInt(6)), Kind(6.5), Kind(4)
    Out.Echo Kind(1001), Kind(-10.5), Kind(7), Kind("7"), Kind(20), Kind(20.5)
    Out.Echo Kind(22), Kind(23), Kind(Empty), Kind(Null), Kind(True), Kind("5"), Kind(CByte(5)), Kind(CCur(4))
Next
' => Integer:zero Double:listed Integer:listed Integer:range Double:else[21][22] Integer:range
' => Integer:big Double:low Integer:else[21][22] String:big Integer:limit Double:else[21][22]
' => Integer:called[21][22] Integer:sum[21][22] Empty:zero Null:else[21][22] Boolean:else[21][22] String:big Byte:range Currency:range
' => Integer:zero Double:listed Integer:listed Integer:range Double:else[21][22] Integer:range
' => Integer:big Double:low Integer:else[21][22] String:big Integer:limit Double:else[21][22]
' => Integer:called[21][22] Integer:sum[21][22] Empty:zero Null:else[21][22] Boolean:else[21][22] String:big Byte:range Currency:range
' => Integer:zero Double:listed Integer:listed Integer:range Double:else[21][22] Integer:range
' => Integer:big Double:low Integer:else[21][22] String:big Integer:limit Double:else[21][22]
' => Integer:called[21][22] Integer:sum[21][22] Empty:zero Null:else[21][22] Boolean:else[21][22] String:big Byte:range Currency:range
' A Case value meets the subject as = meets it: a Single against a Double
' (a variable or a literal) compares as two Singles.
Function SingleCase(s, d)
    Select Case s
    Case d: SingleCase = "same"
    Case 0.1: SingleCase = "literal"
    Case Else: SingleCase = "apart"
    End Select
    SingleCase = (s = d) & ":" & SingleCase
End Function
For k = 1 To 3
    Out.Echo SingleCase(CSng(0.1), 0.1), SingleCase(0.1, CSng(0.1)), SingleCase(CSng(0.1), 0.2), SingleCase(CSng(0.5), 0.25)
Next
' => True:same True:same False:literal False:apart
' => True:same True:same False:literal False:apart
' => True:same True:same False:literal False:apart
' a(i)(j): an element of an array held in an element is read where it is
' held, as a value, a number and a condition; an index out of range, an
' element that is no array and a store keep the general rules.
Function Nested(rows, i, j)
    On Error Resume Next
    Dim v
    v = rows(i)(j)
    Nested = TypeName(v) & ":" & v & ":" & Err.Number
    Err.Clear
End Function
Function MakeRows(n)
    Dim rows(), r, i, j
    ReDim rows(n)
    For i = 0 To n
        ReDim r(n)
        For j = 0 To n: r(j) = i * 10 + j: Next
        rows(i) = r
    Next
    rows(n) = "text"
    MakeRows = rows
End Function
Function Sum(rows)
    Dim i, j, s
    s = 0
    For i = 0 To UBound(rows) - 1
        For j = 0 To UBound(rows(i))
            s = s + rows(i)(j)
            If rows(i)(j) Then s = s + 1000
        Next
    Next
    Sum = s
End Function
Dim held, local2
held = MakeRows(3)
For k = 1 To 3
    Out.Echo Nested(held, 1, 2), Nested(held, 2, 1.5), Nested(held, 0, 4), Nested(held, 3, 0), Nested(held, "1", "2"), Nested(held, 1, Null)
    Out.Echo Sum(held), held(2)(3), held(2)(3) * 2
Next
' => Integer:12:0 Integer:22:0 Empty::9 Empty::13 Integer:12:0 Empty::94
' => 11138 23 46
' => Integer:12:0 Integer:22:0 Empty::9 Empty::13 Integer:12:0 Empty::94
' => 11138 23 46
' => Integer:12:0 Integer:22:0 Empty::9 Empty::13 Integer:12:0 Empty::94
' => 11138 23 46
On Error Resume Next
held(1)(2) = 99
Out.Echo Err.Number, held(1)(2)   ' => 501 12
Err.Clear
local2 = held(1)
local2(2) = 77
Out.Echo held(1)(2), local2(2)   ' => 12 77
Function List3()
    List3 = Array(Array(1, 2), Array(3, 4))
End Function
Out.Echo List3()(1)(0), Err.Number   ' => 3 0
On Error GoTo 0
' Property Get and Let procedures called at a member site that knows the
' class: values of each kind in and out, a parameter changed inside the Let,
' a Let of an object (its default value), a property with only a Get, a
' private one, the object let go inside its own Let, and no object.
Class Valued
    Private m_value
    Public Log
    Public Property Get Value(): Value = m_value: End Property
    Public Property Let Value(v)
        m_value = v
        v = "changed inside"
        Log = Log & "[" & TypeName(m_value) & "]"
    End Property
    Public Property Get OnlyRead(): OnlyRead = "read only": End Property
    Private Property Get Hidden(): Hidden = 1: End Property
    Public Function Twice(): Twice = m_value * 2: End Function
End Class
Class Boxed
    Public Default Property Get Item(): Item = 42: End Property
End Class
Class Suicide
    Public Property Let Value(v)
        Set victim = Nothing
        Tail = "let ran " & v
    End Property
    Public Property Get Value(): Value = "gone": End Property
End Class
Dim victim, Tail
Function Props(h, v)
    On Error Resume Next
    Dim r
    h.Value = v
    r = TypeName(h.Value) & ":" & h.Value & ":" & h.Twice
    h.Value = h.Value + 1
    r = r & ":" & h.Value & ":" & Err.Number
    Err.Clear
    h.OnlyRead = 5
    r = r & ":" & Err.Number & ":" & h.OnlyRead
    Err.Clear
    r = r & ":" & h.Hidden & ":" & Err.Number
    Err.Clear
    Props = r & ":" & h.Log
End Function
Dim h1, nothingHere
Set h1 = New Valued
For k = 1 To 3
    h1.Log = ""
    Out.Echo Props(h1, 5), Props(h1, CLng(7)), Props(h1, 2.5), Props(h1, "4")
Next
' => Integer:5:10:6:0:438:read only:[Integer][Integer] Long:7:14:8:0:438:read only:[Integer][Integer][Long][Long] Double:2.5:5:3.5:0:438:read only:[Integer][Integer][Long][Long][Double][Double] String:4:8:5:0:438:read only:[Integer][Integer][Long][Long][Double][Double][String][Double]
' => Integer:5:10:6:0:438:read only:[Integer][Integer] Long:7:14:8:0:438:read only:[Integer][Integer][Long][Long] Double:2.5:5:3.5:0:438:read only:[Integer][Integer][Long][Long][Double][Double] String:4:8:5:0:438:read only:[Integer][Integer][Long][Long][Double][Double][String][Double]
' => Integer:5:10:6:0:438:read only:[Integer][Integer] Long:7:14:8:0:438:read only:[Integer][Integer][Long][Long] Double:2.5:5:3.5:0:438:read only:[Integer][Integer][Long][Long][Double][Double] String:4:8:5:0:438:read only:[Integer][Integer][Long][Long][Double][Double][String][Double]
h1.Log = ""
h1.Value = New Boxed
Out.Echo h1.Value, TypeName(h1.Value), h1.Log   ' => 42 Integer [Integer]
For k = 1 To 3
    Set victim = New Suicide
    victim.Value = k
    Out.Echo Tail, TypeName(victim)
Next
' => let ran 1 Nothing
' => let ran 2 Nothing
' => let ran 3 Nothing
On Error Resume Next
nothingHere.Value = 3
Out.Echo Err.Number   ' => 424
Err.Clear
Set nothingHere = Nothing
nothingHere.Value = 3
Out.Echo Err.Number   ' => 91
Err.Clear
Out.Echo nothingHere.Value
Out.Echo Err.Number   ' => 91
On Error GoTo 0
' A comparison site of module-level names that met texts many times, then
' numbers, a number and a text, and Empty: each pair compared as the general
' rules compare it.
Dim tx, ty, seen, flag
seen = ""
For k = 1 To 16
    tx = "b": ty = "a"
    If k > 10 Then tx = k: ty = 12
    If k = 15 Then tx = "12": ty = 12
    If k = 16 Then tx = Empty: ty = 0
    flag = (tx = ty) Or (tx > ty)
    seen = seen & " " & flag
Next
Out.Echo Trim(seen)   ' => True True True True True True True True True True False True True True True True
' The maths functions over numbers of each subtype, in a procedure and at
' the top level, as values and as numbers in expressions: the subtypes they
' keep, their edge values and the errors they raise, as the functions give them.
Function Maths(x)
    On Error Resume Next
    Dim r, f
    For Each f In Array("Abs", "Int", "Fix", "Sgn", "Sqr", "Log", "Exp", "Sin", "Cos", "Tan", "Atn", "CDbl")
        Err.Clear
        Select Case f
        Case "Abs": r = Abs(x)
        Case "Int": r = Int(x)
        Case "Fix": r = Fix(x)
        Case "Sgn": r = Sgn(x)
        Case "Sqr": r = Sqr(x)
        Case "Log": r = Log(x)
        Case "Exp": r = Exp(x)
        Case "Sin": r = Sin(x)
        Case "Cos": r = Cos(x)
        Case "Tan": r = Tan(x)
        Case "Atn": r = Atn(x)
        Case "CDbl": r = CDbl(x)
        End Select
        If Err.Number <> 0 Then r = "e" & Err.Number
        Maths = Maths & " " & TypeName(r) & ":" & r
    Next
    Maths = Trim(Maths)
End Function
Dim m
For Each m In Array(CInt(-32768), CInt(-5), CInt(0), CInt(7), CLng(-2147483647) - 1, CLng(-70000), _
        CLng(123456), -2.5, -0.5, 0.5, 2.5, 1E+300, 1000, Empty, Null, True, "4", CByte(9), CCur(-1.5), CSng(-2.25))
    Out.Echo Maths(m)
Next
' => Long:32768 Integer:-32768 Integer:-32768 Integer:-1 String:e5 String:e5 Double:0 Double:-0.927856333413925 Double:0.372937829327715 Double:-2.48796517930762 Double:-1.57076580921678 Double:-32768
' => Integer:5 Integer:-5 Integer:-5 Integer:-1 String:e5 String:e5 Double:0.00673794699908547 Double:0.958924274663138 Double:0.283662185463226 Double:3.38051500624659 Double:-1.37340076694502 Double:-5
' => Integer:0 Integer:0 Integer:0 Integer:0 Double:0 String:e5 Double:1 Double:0 Double:1 Double:0 Double:0 Double:0
' => Integer:7 Integer:7 Integer:7 Integer:1 Double:2.64575131106459 Double:1.94591014905531 Double:1096.63315842846 Double:0.656986598718789 Double:0.753902254343305 Double:0.871447982724319 Double:1.42889927219073 Double:7
' => Double:2147483648 Long:-2147483648 Long:-2147483648 Integer:-1 String:e5 String:e5 Double:0 Double:0.971310175792939 Double:0.237816194572803 Double:4.08428945529859 Double:-1.57079632632924 Double:-2147483648
' => Long:70000 Long:-70000 Long:-70000 Integer:-1 String:e5 String:e5 Double:0 Double:0.823474022984989 Double:0.567353975458812 Double:1.45142901716526 Double:-1.57078204108061 Double:-70000
' => Long:123456 Long:123456 Long:123456 Integer:1 Double:351.363060095964 Double:11.7236400962654 String:e6 Double:-0.740283453886658 Double:-0.672294881656585 Double:1.10112909392162 Double:1.57078822674306 Double:123456
' => Double:2.5 Double:-3 Double:-2 Integer:-1 String:e5 String:e5 Double:0.0820849986238988 Double:-0.598472144103957 Double:-0.801143615546934 Double:0.74702229723866 Double:-1.19028994968253 Double:-2.5
' => Double:0.5 Double:-1 Double:0 Integer:-1 String:e5 String:e5 Double:0.606530659712633 Double:-0.479425538604203 Double:0.877582561890373 Double:-0.54630248984379 Double:-0.463647609000806 Double:-0.5
' => Double:0.5 Double:0 Double:0 Integer:1 Double:0.707106781186548 Double:-0.693147180559945 Double:1.64872127070013 Double:0.479425538604203 Double:0.877582561890373 Double:0.54630248984379 Double:0.463647609000806 Double:0.5
' => Double:2.5 Double:2 Double:2 Integer:1 Double:1.58113883008419 Double:0.916290731874155 Double:12.1824939607035 Double:0.598472144103957 Double:-0.801143615546934 Double:-0.74702229723866 Double:1.19028994968253 Double:2.5
' => Double:1E+300 Double:1E+300 Double:1E+300 Integer:1 Double:1E+150 Double:690.775527898214 String:e6 Double:-0.817881912115909 Double:-0.575386111957549 Double:1.42144882387472 Double:1.5707963267949 Double:1E+300
' => Integer:1000 Integer:1000 Integer:1000 Integer:1 Double:31.6227766016838 Double:6.90775527898214 String:e6 Double:0.826879540532003 Double:0.562379076290703 Double:1.47032415570272 Double:1.56979632712823 Double:1000
' => Integer:0 Integer:0 Integer:0 Integer:0 Double:0 String:e5 Double:1 Double:0 Double:1 Double:0 Double:0 Double:0
' => Null: Null: Null: String:e94 Null: Null: Null: Null: Null: Null: Null: String:e94
' => Integer:1 Integer:-1 Integer:-1 Integer:-1 String:e5 String:e5 Double:0.367879441171442 Double:-0.841470984807897 Double:0.54030230586814 Double:-1.5574077246549 Double:-0.785398163397448 Double:-1
' => Double:4 Double:4 Double:4 Integer:1 Double:2 Double:1.38629436111989 Double:54.5981500331442 Double:-0.756802495307928 Double:-0.653643620863612 Double:1.15782128234958 Double:1.32581766366803 Double:4
' => Byte:9 Byte:9 Byte:9 Integer:1 Double:3 Double:2.19722457733622 Double:8103.08392757538 Double:0.412118485241757 Double:-0.911130261884677 Double:-0.45231565944181 Double:1.460139105621 Double:9
' => Currency:1.5 Currency:-2 Currency:-1 Integer:-1 String:e5 String:e5 Double:0.22313016014843 Double:-0.997494986604054 Double:0.0707372016677029 Double:-14.1014199471717 Double:-0.982793723247329 Double:-1.5
' => Single:2.25 Single:-3 Single:-2 Integer:-1 String:e5 String:e5 Double:0.105399224561864 Double:-0.778073196887921 Double:-0.628173622722739 Double:1.2386276162241 Double:-1.15257199721567 Double:-2.25
Dim total, n
total = 0
For n = -3 To 3
    total = total + Abs(n) * 2 + Int(n / 2) - Fix(n / 2) + Sgn(n) + Sqr(n * n) + Exp(0) + CDbl(n)
Next
Out.Echo total, TypeName(Abs(-3)), TypeName(Int(2.5)), Abs(-3) + Int(2.5)   ' => 41 Integer Double 5
' Texts moved from element to element and compared where they are stored:
' arrays held by a procedure's locals and parameters and by module-level
' variables, beside values that are no texts.
Function ShiftTexts(a)
    Dim j, k(3), copy
    copy = a
    For j = UBound(a) - 1 To 0 Step -1
        a(j + 1) = a(j)
    Next
    k(0) = "x": k(1) = k(0): k(2) = a(1): k(3) = copy(3)
    k(0) = k(3)
    ShiftTexts = Join(a, ",") & "/" & Join(k, ",") & "/" & Join(copy, ",")
End Function
Dim shifted(3)
shifted(0) = "d": shifted(1) = "c": shifted(2) = "b": shifted(3) = "a"
Out.Echo ShiftTexts(shifted)   ' => d,d,c,b/a,x,d,a/d,c,b,a
Dim gtexts(5), gsnap, gj, gkey, gi
For gi = 0 To 5
    gtexts(gi) = Chr(Asc("f") - gi)
Next
gsnap = gtexts
For gi = 1 To 5
    gkey = gtexts(gi)
    gj = gi - 1
    Do While gj >= 0
        If gtexts(gj) <= gkey Then Exit Do
        gtexts(gj + 1) = gtexts(gj)
        gj = gj - 1
    Loop
    gtexts(gj + 1) = gkey
Next
Out.Echo Join(gtexts, ""), Join(gsnap, "")   ' => abcdef fedcba
Dim gmixed, gm, gsum, gline, geq, glt
gmixed = Array("5", 2, Empty, "x", Null, Nothing, Array("in"), 2.5, True)
gsum = 0
On Error Resume Next
For gm = 0 To UBound(gmixed)
    Err.Clear
    gsum = gsum + gmixed(gm)
    gline = gm & ": " & TypeName(gsum) & " " & gsum & " e" & Err.Number
    Err.Clear: geq = "-": geq = (gmixed(gm) = "x")
    gline = gline & " " & geq & " e" & Err.Number
    Err.Clear: glt = "-": glt = (gmixed(gm) < "5")
    Out.Echo gline & " " & glt & " e" & Err.Number
Next
' => 0: Double 5 e0 False e0 False e0
' => 1: Double 7 e0 - e13 True e0
' => 2: Double 7 e0 False e0 True e0
' => 3: Double 7 e13 True e0 False e0
' => 4: Null  e0  e0  e0
' => 5: Null  e91 - e91 - e91
' => 6: Null  e0 - e13 - e13
' => 7: Null  e0 - e13 True e0
' => 8: Null  e0 False e0 True e0
For gm = UBound(gmixed) - 1 To 0 Step -1
    Err.Clear
    gmixed(gm + 1) = gmixed(gm)
    Out.Echo gm & ": " & TypeName(gmixed(gm + 1)) & " e" & Err.Number
Next
' => 7: Double e0
' => 6: Variant() e0
' => 5: Variant() e91
' => 4: Null e0
' => 3: String e0
' => 2: Empty e0
' => 1: Integer e0
' => 0: String e0
On Error GoTo 0
Function gtext(i)
    gtext = "t" & i
End Function
Out.Echo gtext(1) = "t1", gtext(2) < "t10", gtext(3) > gtext(2)   ' => True False True
Dim gwas
gwas = Array("p", "q")
Out.Echo gwas(0) < gwas(1), gwas(1) = "q"   ' => True True
gwas = "pq"
On Error Resume Next
Err.Clear
Out.Echo gwas(0) = "p"
Out.Echo Err.Number   ' => 13
On Error GoTo 0
' Runtime functions of one argument over values of every subtype: the
' argument as a variable (read where it is stored), as an expression
' (evaluated once) and as an element.
Class DefaultText
    Public Default Property Get Value()
        Value = " Mixed Case "
    End Property
End Class
Function Shown(r)
    If IsObject(r) Then
        Shown = "Object"
    ElseIf IsArray(r) Then
        Shown = "Array"
    Else
        Shown = TypeName(r) & ":" & r
    End If
End Function
Function OneArgument(name, x)
    Dim r, s, held(0)
    If IsObject(x) Then Set held(0) = x Else held(0) = x
    s = ""
    On Error Resume Next
    Err.Clear: r = "-"
    Select Case name
    Case "Len": r = Len(x): s = Len((x)) & Len(held(0))
    Case "LCase": r = LCase(x): s = LCase((x)) & LCase(held(0))
    Case "UCase": r = UCase(x): s = UCase((x)) & UCase(held(0))
    Case "Trim": r = Trim(x): s = Trim((x)) & Trim(held(0))
    Case "LTrim": r = LTrim(x): s = LTrim((x)) & LTrim(held(0))
    Case "RTrim": r = RTrim(x): s = RTrim((x)) & RTrim(held(0))
    Case "Asc": r = Asc(x): s = Asc((x)) & Asc(held(0))
    Case "Chr": r = AscW(Chr(x)): s = AscW(Chr((x))) & AscW(Chr(held(0)))
    Case "IsEmpty": r = IsEmpty(x): s = IsEmpty((x)) & IsEmpty(held(0))
    Case "IsNull": r = IsNull(x): s = IsNull((x)) & IsNull(held(0))
    Case "IsArray": r = IsArray(x): s = IsArray((x)) & IsArray(held(0))
    Case "IsNumeric": r = IsNumeric(x): s = IsNumeric((x)) & IsNumeric(held(0))
    Case "LBound": r = LBound(x): s = LBound((x)) & LBound(held(0))
    Case "UBound": r = UBound(x): s = UBound((x)) & UBound(held(0))
    Case "CStr": r = CStr(x): s = CStr((x)) & CStr(held(0))
    Case "CLng": r = CLng(x): s = CLng((x)) & CLng(held(0))
    Case "CInt": r = CInt(x): s = CInt((x)) & CInt(held(0))
    Case "CBool": r = CBool(x): s = CBool((x)) & CBool(held(0))
    Case "CDbl": r = CDbl(x): s = CDbl((x)) & CDbl(held(0))
    End Select
    If Err.Number <> 0 Then r = "e" & Err.Number: s = ""
    OneArgument = Shown(r) & "/" & s
End Function
Dim oneNames, oneValue, oneName, oneLine
oneNames = Array("Len", "LCase", "UCase", "Trim", "LTrim", "RTrim", "Asc", "Chr", "IsEmpty", "IsNull", _
    "IsArray", "IsNumeric", "LBound", "UBound", "CStr", "CLng", "CInt", "CBool", "CDbl")
For Each oneValue In Array(Empty, Null, True, CByte(66), CInt(-5), CLng(70000), CSng(1.5), 97.5, CCur(3.25), _
        "", "  ab c ", "12", "Abc", "1e3", Array(3, 4), Nothing, New DefaultText)
    oneLine = ""
    For Each oneName In oneNames
        oneLine = oneLine & " " & OneArgument(oneName, oneValue)
    Next
    Out.Echo Trim(oneLine)
Next
' => Long:0/00 String:/ String:/ String:/ String:/ String:/ String:e5/ Integer:0/00 Boolean:True/TrueTrue Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:/ Long:0/00 Integer:0/00 Boolean:False/FalseFalse Double:0/00
' => Null:/ Null:/ Null:/ Null:/ Null:/ Null:/ String:e94/ String:e94/ Boolean:False/FalseFalse Boolean:True/TrueTrue Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String:e94/ String:e94/ String:e94/ String:e94/ String:e94/
' => Long:4/44 String:true/truetrue String:TRUE/TRUETRUE String:True/TrueTrue String:True/TrueTrue String:True/TrueTrue Integer:84/8484 String:e5/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:True/TrueTrue Long:-1/-1-1 Integer:-1/-1-1 Boolean:True/TrueTrue Double:-1/-1-1
' => Long:2/22 String:66/6666 String:66/6666 String:66/6666 String:66/6666 String:66/6666 Integer:54/5454 Integer:66/6666 Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:66/6666 Long:66/6666 Integer:66/6666 Boolean:True/TrueTrue Double:66/6666
' => Long:2/22 String:-5/-5-5 String:-5/-5-5 String:-5/-5-5 String:-5/-5-5 String:-5/-5-5 Integer:45/4545 String:e5/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:-5/-5-5 Long:-5/-5-5 Integer:-5/-5-5 Boolean:True/TrueTrue Double:-5/-5-5
' => Long:5/55 String:70000/7000070000 String:70000/7000070000 String:70000/7000070000 String:70000/7000070000 String:70000/7000070000 Integer:55/5555 String:e5/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:70000/7000070000 Long:70000/7000070000 String:e6/ Boolean:True/TrueTrue Double:70000/7000070000
' => Long:3/33 String:1.5/1.51.5 String:1.5/1.51.5 String:1.5/1.51.5 String:1.5/1.51.5 String:1.5/1.51.5 Integer:49/4949 Integer:2/22 Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:1.5/1.51.5 Long:2/22 Integer:2/22 Boolean:True/TrueTrue Double:1.5/1.51.5
' => Long:4/44 String:97.5/97.597.5 String:97.5/97.597.5 String:97.5/97.597.5 String:97.5/97.597.5 String:97.5/97.597.5 Integer:57/5757 Integer:98/9898 Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:97.5/97.597.5 Long:98/9898 Integer:98/9898 Boolean:True/TrueTrue Double:97.5/97.597.5
' => Long:4/44 String:3.25/3.253.25 String:3.25/3.253.25 String:3.25/3.253.25 String:3.25/3.253.25 String:3.25/3.253.25 Integer:51/5151 Integer:3/33 Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:3.25/3.253.25 Long:3/33 Integer:3/33 Boolean:True/TrueTrue Double:3.25/3.253.25
' => Long:0/00 String:/ String:/ String:/ String:/ String:/ String:e5/ String:e13/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String:/ String:e13/ String:e13/ String:e13/ String:e13/
' => Long:7/77 String:  ab c /  ab c   ab c  String:  AB C /  AB C   AB C  String:ab c/ab cab c String:ab c /ab c ab c  String:  ab c/  ab c  ab c Integer:32/3232 String:e13/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String:  ab c /  ab c   ab c  String:e13/ String:e13/ String:e13/ String:e13/
' => Long:2/22 String:12/1212 String:12/1212 String:12/1212 String:12/1212 String:12/1212 Integer:49/4949 Integer:12/1212 Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:12/1212 Long:12/1212 Integer:12/1212 Boolean:True/TrueTrue Double:12/1212
' => Long:3/33 String:abc/abcabc String:ABC/ABCABC String:Abc/AbcAbc String:Abc/AbcAbc String:Abc/AbcAbc Integer:65/6565 String:e13/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String:Abc/AbcAbc String:e13/ String:e13/ String:e13/ String:e13/
' => Long:3/33 String:1e3/1e31e3 String:1E3/1E31E3 String:1e3/1e31e3 String:1e3/1e31e3 String:1e3/1e31e3 Integer:49/4949 String:e5/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue String:e13/ String:e13/ String:1e3/1e31e3 Long:1000/10001000 Integer:1000/10001000 Boolean:True/TrueTrue Double:1000/10001000
' => String:e13/ String:e13/ String:e13/ String:e13/ String:e13/ String:e13/ String:e13/ String:e13/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:True/TrueTrue Boolean:False/FalseFalse Long:0/00 Long:1/11 String:e13/ String:e13/ String:e13/ String:e13/ String:e13/
' => String:e91/ String:e91/ String:e91/ String:e91/ String:e91/ String:e91/ String:e91/ String:e91/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String:e91/ String:e91/ String:e91/ String:e91/ String:e91/
' => Long:12/1212 String: mixed case / mixed case  mixed case  String: MIXED CASE / MIXED CASE  MIXED CASE  String:Mixed Case/Mixed CaseMixed Case String:Mixed Case /Mixed Case Mixed Case  String: Mixed Case/ Mixed Case Mixed Case Integer:32/3232 String:e13/ Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse Boolean:False/FalseFalse String:e13/ String:e13/ String: Mixed Case / Mixed Case  Mixed Case  String:e13/ String:e13/ String:e13/ String:e13/
Dim oneCalls
oneCalls = 0
Function Counted(v)
    oneCalls = oneCalls + 1
    Counted = v
End Function
Out.Echo Len(Counted("four")), UCase(Counted("x")), UBound(Counted(Array(1, 2, 3))), oneCalls, Len(oneCalls)   ' => 4 X 2 3 1
' a & b over stored operands of every kind: texts joined where they are
' stored, everything else by the general rules, each operand read once.
Dim joinGlobal, joinParts(2), joinCalls
joinGlobal = "g"
joinParts(0) = "p0": joinParts(1) = Null: joinParts(2) = 7
joinCalls = 0
Function JoinCounted(v)
    joinCalls = joinCalls + 1
    JoinCounted = v
End Function
Function Joins(ByRef t, ByVal u, o)
    Const K = "k"
    Dim s, e, n, x, i
    s = "s": n = Null: x = 2.5
    For i = 1 To 3
        Joins = Joins & "[" & (s & t) & (t & u) & (s & K) & (K & s) & (s & joinGlobal) & (joinGlobal & s) _
            & (s & joinParts(0)) & (joinParts(0) & s) & (s & s) & "]"
    Next
    Joins = Joins & "|" & TypeName(s & n) & (s & n) & TypeName(n & s) & TypeName(n & n) & (e & s) & (s & e) _
        & (s & x) & (x & s) & (s & True) & (s & joinParts(1)) & (s & joinParts(2)) & (s & o) & (o & s) _
        & (s & JoinCounted("c")) & (JoinCounted("d") & s) & joinCalls
End Function
Out.Echo Replace(Joins("t", "u", New DefaultText), "|", "/")
' => [sttuskkssggssp0p0sss][sttuskkssggssp0p0sss][sttuskkssggssp0p0sss]/StringsStringNullsss2.52.5ssTruess7s Mixed Case  Mixed Case sscds2
' Errors of the arithmetic operators, raised on numbers, texts and objects'
' default values, each seen by Resume Next with its number; the target keeps
' what it held.
Class DefaultNumber
    Public Amount
    Public Default Property Get Value()
        Value = Amount
    End Property
End Class
Function OpErrors(x, y)
    On Error Resume Next
    Dim r, i, p, q
    p = x: q = y
    For i = 0 To 9
        r = "kept"
        Err.Clear
        Select Case i
        Case 0: r = p / q
        Case 1: r = p \ q
        Case 2: r = p Mod q
        Case 3: r = p ^ q
        Case 4: r = p + q
        Case 5: r = p - q
        Case 6: r = p * q
        Case 7: r = x / y
        Case 8: r = (p + 1) / q
        Case 9: r = p / (q * 1)
        End Select
        OpErrors = Trim(OpErrors & " " & r & ":" & Err.Number)
    Next
End Function
Dim opZero, opObject, opNothing
Set opZero = New DefaultNumber: opZero.Amount = 0
Set opObject = New DefaultNumber: opObject.Amount = 6
Set opNothing = Nothing
Out.Echo OpErrors(6, 0)
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:11 kept:11 kept:11
Out.Echo OpErrors(0, 0)
' => kept:6 kept:11 kept:11 1:0 0:0 0:0 0:0 kept:6 kept:11 kept:6
Out.Echo OpErrors(6, "0")
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:11 kept:11 kept:11
Out.Echo OpErrors(6, "x")
' => kept:13 kept:13 kept:13 kept:13 kept:13 kept:13 kept:13 kept:13 kept:13 kept:13
Out.Echo OpErrors(-8, 0.5)
' => -16:0 kept:11 kept:11 kept:5 -7.5:0 -8.5:0 -4:0 -16:0 -14:0 -16:0
Out.Echo OpErrors(0, -1)
' => 0:0 0:0 0:0 kept:11 -1:0 1:0 0:0 0:0 -1:0 0:0
Out.Echo OpErrors(6, opZero)
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:11 kept:11 kept:11
Out.Echo OpErrors(opObject, 0)
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:11 kept:11 kept:11
Out.Echo OpErrors(opObject, opZero)
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:11 kept:11 kept:11
Out.Echo OpErrors(6, opNothing)
' => kept:11 kept:11 kept:11 1:0 6:0 6:0 0:0 kept:91 kept:11 kept:11
Out.Echo OpErrors(6, Null)
' => :0 :0 :0 :0 :0 :0 :0 :0 :0 :0
Out.Echo OpErrors(2147483647, 2147483647)
' => 1:0 1:0 0:0 kept:6 4294967294:0 0:0 4.61168601413242E+18:0 1:0 1.00000000046566:0 1:0
' ReDim's bounds: whole numbers as they are, Doubles rounded half to even,
' texts and default values converted, errors with their numbers.
Dim boundCalls
boundCalls = 0
Function Bound(v)
    boundCalls = boundCalls + 1
    Bound = v
End Function
Function Redimmed(b)
    On Error Resume Next
    Dim a(), c
    ReDim a(b)
    If Err.Number <> 0 Then Redimmed = "e" & Err.Number: Exit Function
    c = b
    ReDim Preserve a(c + 1)
    Redimmed = UBound(a)
    ReDim Preserve a(Bound(c) * 2)
    Redimmed = Redimmed & "/" & UBound(a)
    ReDim Preserve a(c)
    Redimmed = Redimmed & "/" & UBound(a)
End Function
Dim boundObject
Set boundObject = New DefaultNumber: boundObject.Amount = 4
Out.Echo Redimmed(2), Redimmed(2.5), Redimmed(3.5), Redimmed(-0.5), Redimmed("3"), Redimmed(" 7 "), Redimmed(True), boundCalls
' => 3/4/2 4/5/2 4/7/4 0/-1/0 4/6/3 8/14/7 0/0/-1 7
Out.Echo Redimmed(Null), Redimmed(Empty), Redimmed("x"), Redimmed(boundObject), Redimmed(3E9), Redimmed(-2), Redimmed(CInt(32767)), Redimmed(opNothing), boundCalls
' => e94 1/0/0 e13 5/8/4 e6 e9 32768/65534/32767 e91 10
' local = z op (x op y): the inner operation on the right, as on the left,
' with the types, widening and errors of the operators one by one.
Function Decrements(c, a, b, n)
    Dim s, i
    For i = 1 To n
        s = c - a * b
        c = s
    Next
    Decrements = TypeName(s) & " " & s
End Function
Out.Echo Decrements(CInt(1000), CInt(300), CInt(200), 3)          ' => Long -179000
Out.Echo Decrements(CLng(0), CLng(50000), CLng(50000), 2)         ' => Double -5000000000
Out.Echo Decrements(1.5, 2, 0.25, 2), Decrements(CCur(10), CCur(0.5), 3, 2)   ' => Double 0.5 Currency 7
Out.Echo Decrements("9", 2, 3, 1), Decrements(CByte(9), 2, 3, 1)         ' => Double 3 Integer 3
Function RightErrors(c, a)
    On Error Resume Next
    Dim s, t
    s = "keep": t = "keep"
    s = c / (a - a)
    t = c + (a + Null)
    RightErrors = Err.Number & " " & s & " " & TypeName(t)
End Function
Out.Echo RightErrors(1, 2), RightErrors(0, 2)                    ' => 11 keep Null 6 keep Null
