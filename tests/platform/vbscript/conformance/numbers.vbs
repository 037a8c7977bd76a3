' Expressions of several operators over locals, constants, parameters,
' fields, members, elements and module-level variables give what the
' general rules give: each runs in a loop often enough for the engine's
' number paths, at the edges of each subtype, then with values that are no
' plain numbers (Empty, Null, texts, Booleans), with overflows and with
' divisions by zero.
Function Widen(a, b)
    Dim i, r
    For i = 1 To 10
        r = a * 2 + b - 1
    Next
    Widen = TypeName(r) & " " & r
End Function
Out.Echo Widen(CInt(16383), CInt(1)), Widen(CInt(16384), CInt(0)), Widen(CInt(-16384), CInt(0))
' => Integer 32766 Long 32767 Long -32769
Out.Echo Widen(CLng(1073741823), 1), Widen(CLng(1073741824), 0), Widen(0.5, 1)
' => Long 2147483646 Double 2147483647 Double 1
Out.Echo Widen(Empty, 1), Widen(Null, 1), Widen("3", 1), Widen(True, CInt(1))
' => Integer 0 Null  Double 6 Integer -2
' One operator assigned to a local, at the edges of Integer and Long.
Function Direct(a, b)
    Dim i, s, d, p, q, x, m
    For i = 1 To 10
        s = a + b
        d = a - b
        p = a * b
        q = a / b
        x = a \ b
        m = a Mod b
    Next
    Direct = TypeName(s) & " " & s & " " & TypeName(d) & " " & d & " " & TypeName(p) & " " & p & " " & _
        TypeName(q) & " " & q & " " & TypeName(x) & " " & x & " " & TypeName(m) & " " & m
End Function
Out.Echo Direct(CInt(32767), CInt(1))
' => Long 32768 Integer 32766 Integer 32767 Double 32767 Integer 32767 Integer 0
Out.Echo Direct(CLng(2147483647), CLng(2))
' => Double 2147483649 Long 2147483645 Double 4294967294 Double 1073741823.5 Long 1073741823 Long 1
Out.Echo Direct(Empty, CInt(5)), Direct(-7.5, 2)
' => Integer 5 Integer -5 Integer 0 Double 0 Integer 0 Integer 0 Double -5.5 Double -9.5 Double -15 Double -3.75 Long -4 Long 0
' A variable whose type changes while the loop runs.
Function Drift()
    Dim i, x, r, seen
    For i = 1 To 40
        If i <= 10 Then
            x = i
        ElseIf i <= 20 Then
            x = i + 0.5
        ElseIf i <= 25 Then
            x = CStr(i)
        ElseIf i <= 30 Then
            x = Null
        Else
            x = CInt(i)
        End If
        r = x * 3 - x + 1
        If i Mod 5 = 0 Or i Mod 10 = 1 Then seen = seen & " " & TypeName(r) & ":" & r
    Next
    Drift = Mid(seen, 2)
End Function
Out.Echo Drift()
' => Integer:3 Integer:11 Integer:21 Double:24 Double:32 Double:42 Double:43 Double:51 Null: Integer:63 Integer:71 Integer:81
' Errors of each operator inside an expression, under On Error Resume Next.
Function Faults(a, b)
    On Error Resume Next
    Dim i, r, e
    For i = 1 To 10
        e = ""
        Err.Clear: r = a / b + 1: e = e & Err.Number & " "
        Err.Clear: r = (a \ b) * 2: e = e & Err.Number & " "
        Err.Clear: r = (a Mod b) - 1: e = e & Err.Number & " "
        Err.Clear: r = a * b * 10: e = e & Err.Number & " "
        Err.Clear: r = a ^ b + 1: e = e & Err.Number
    Next
    Faults = e
End Function
Out.Echo Faults(5, 0), Faults(1E+308, 10), Faults(CLng(2147483647), 2), Faults(-8, 0.5)
' => 11 11 11 0 0 0 6 6 6 6 0 0 0 0 0 0 11 11 0 5
' \ and Mod with negative and Double operands (Doubles rounded half to even).
Function Divide(a, b)
    Dim i, q, m
    For i = 1 To 10
        q = (a \ b) * 1 + 0
        m = (a Mod b) + 0 * 1
    Next
    Divide = TypeName(q) & " " & q & " " & TypeName(m) & " " & m
End Function
Out.Echo Divide(-7, 2), Divide(7, -2), Divide(7.5, 2), Divide(-6.5, 4)
' => Integer -3 Integer -1 Integer -3 Integer 1 Long 4 Long 0 Long -1 Long -2
Out.Echo Divide(CLng(-2147483647) - 1, -1), Divide(CInt(-32768), CInt(-1)), Divide(2.5, 1.5)
' => Double 2147483648 Long 0 Long 32768 Integer 0 Long 1 Long 0
' Comparisons and And inside conditions: If, Do While.
Function Conditions(a, b)
    Dim i, n, t
    n = 0
    t = 0
    For i = 1 To 10
        If a * 2 > b + 1 Then n = n + 1
        If (a > b) And (b + 1 >= 2) Then t = t + 1
    Next
    Do While a + n < b * 2 And n < 100
        n = n + 1
    Loop
    Conditions = n & " " & t
End Function
Out.Echo Conditions(3, 2), Conditions(1, 5), Conditions(Null, 5), Conditions(2.5, "4"), Conditions(True, 0)
' => 10 10 9 0 0 0 6 0 1 0
' Fields inside methods and members of objects.
Class Vec
    Public X, Y
    Public Function Len2()
        Len2 = X * X + Y * Y
    End Function
    Public Function Dot(o)
        Dot = X * o.X + Y * o.Y - 0
    End Function
End Class
Function Members(x1, y1, x2, y2)
    Dim a, b, i, r
    Set a = New Vec
    a.X = x1
    a.Y = y1
    Set b = New Vec
    b.X = x2
    b.Y = y2
    For i = 1 To 10
        r = a.Len2() & " " & a.Dot(b) & " " & (a.X * 2 + b.Y * 3)
    Next
    Members = r
End Function
Out.Echo Members(3, 4, 1, 2), Members(0.5, CInt(200), "2", Empty), Members(CInt(30000), 1, Null, 2)
' => 25 11 12 40000.25 1 1 900000001  60006
' Names of the running procedure inside Eval, where a module-level variable
' has the same name.
Dim dx, dn
dx = 100
dn = "a"
Function Dyn(a)
    Dim dx, dn, i, r
    dx = a
    dn = "b"
    For i = 1 To 10
        r = Eval("dx * 2 + 1") & " " & Eval("dx < 50") & " " & Eval("dn = ""b""")
    Next
    Dyn = r
End Function
Out.Echo Dyn(1), Dyn(2.5)                            ' => 3 True True 6 True True
' By-reference parameters written by an expression over themselves.
Sub Scale(v, f)
    v = v * f + 1 - 1
End Sub
Function ByRefs()
    Dim x, arr(1), i
    x = 3
    arr(1) = 2.5
    For i = 1 To 3
        Scale x, 2
        Scale arr(1), 2
    Next
    ByRefs = TypeName(x) & " " & x & " " & TypeName(arr(1)) & " " & arr(1)
End Function
Out.Echo ByRefs()                                    ' => Integer 24 Double 20
' Unary minus and Not over expressions, and expressions in parentheses.
Function Negate(a, b)
    Dim i, r
    For i = 1 To 10
        r = TypeName(-(a * b) + 0) & " " & (-(a * b) + 0) & " " & TypeName(Not (a + b)) & " " & (Not (a + b)) & " " & ((a + b) * (a - b))
    Next
    Negate = r
End Function
Out.Echo Negate(CInt(-16384), CInt(2)), Negate(2.5, 2), Negate(True, False), Negate(300, 100)
' => Long 32768 Integer 16381 268435452 Double -5 Long -5 2.25 Integer 0 Integer 0 1 Integer -30000 Integer -401 80000
' And, Or, Xor, Eqv over Booleans, numbers and Null, as a loop test too.
Function Flags(a, b, n)
    Dim z
    z = 0
    Do While a And z < n
        z = z + 1
        If z > 100 Then Exit Do
    Loop
    Flags = z & " " & TypeName(a Or z > 2) & " " & (a Or z > 2) & " " & (z < 1 Or a) & " " & (a Xor b Eqv z = n) & "."
End Function
Out.Echo Flags(True, False, 5), Flags(6, 3, 4), Flags(Null, True, 3), Flags(False, 1, 0)
' => 5 Boolean True True True. 4 Integer -1 6 5. 0 Null  True . 0 Boolean False True 1.
' For loops stepping by fractions, and a counter the body turns into a text.
Function Fractions(a, b, s)
    Dim x, n, total
    n = 0
    total = 0
    For x = a To b Step s
        n = n + 1
        total = total + x
    Next
    Fractions = n & " " & TypeName(x) & " " & x & " " & total
End Function
Out.Echo Fractions(0, 1, 0.25), Fractions(1, 0, -0.5), Fractions(0.1, 0.35, 0.1)
' => 5 Double 1.25 2.5 3 Double -0.5 1.5 3 Double 0.4 0.6
Function Retyped()
    Dim x, n
    For x = 0.5 To 3 Step 0.5
        n = n + 1
        If n = 2 Then x = "2"
    Next
    Retyped = n & " " & TypeName(x) & " " & x
End Function
Out.Echo Retyped()                                   ' => 4 Double 3.5
' Elements and module-level variables as operands.
Function Elements(values)
    Dim i, total
    total = 0
    For i = 0 To UBound(values) - 1
        total = total + values(i) * 2 - values(i + 1)
    Next
    Elements = TypeName(total) & " " & total
End Function
Out.Echo Elements(Array(1, 2, 3, 4)), Elements(Array(1, "2", 3, 4)), Elements(Array(CInt(20000), CInt(1), 2))
' => Integer 3 Double 3 Long 39999
Dim level, steps
level = 0
For steps = 1 To 20
    level = level + steps * 2 - 1
    If steps = 10 Then level = level + 0.5
Next
Out.Echo TypeName(level), level, TypeName(steps * steps - level)   ' => Double 400.5 Double
' Two operators assigned to a local, the first one's value on the left of
' the second: it is widened, or fails, before the second one sees it, and
' the second one's operand is read in the order written.
Function Chain(a, b, c)
    On Error Resume Next
    Dim i, r, d, q, failed
    For i = 1 To 10
        r = a - b - c
        d = a * b / c
        q = a + b * c - a
        If Err.Number <> 0 Then failed = " Err " & Err.Number : Err.Clear
    Next
    Chain = TypeName(r) & " " & r & " " & TypeName(d) & " " & d & " " & TypeName(q) & " " & q & failed
End Function
Out.Echo Chain(CInt(10), CInt(3), CInt(2))        ' => Integer 5 Double 15 Integer 6
Out.Echo Chain(CInt(32767), CInt(-1), CInt(1))    ' => Long 32767 Double -32767 Integer -1
Out.Echo Chain(CLng(2147483647), CLng(-1), 0)     ' => Double 2147483648 Empty  Long 0 Err 11
Out.Echo Chain(1.5, Null, 2), Chain("5", 2, 1)
' => Null  Null  Null  Double 2 Double 10 Double 2
' Module-level names read as operands and stored into from a procedure,
' while they hold numbers and then other values; a constant that cannot be
' stored into; a name first defined after the procedure ran.
Dim tally, limit, label
Const bonus = 3
Sub Count(value)
    tally = tally + value
    If value > limit Then limit = value
    label = label + bonus
End Sub
Function StoreConstant()
    On Error Resume Next
    bonus = bonus + 1
    StoreConstant = Err.Number & " " & bonus
End Function
Function Later()
    Later = TypeName(undeclared) & " " & (undeclared + 1)
End Function
tally = 0 : limit = 0 : label = 0
Dim visit
For visit = 1 To 4
    Count visit * 2
Next
Out.Echo tally, limit, label, StoreConstant()            ' => 20 8 12 501 3
tally = "5" : label = True : limit = Null
Count 1
Out.Echo TypeName(tally), tally, TypeName(label), label, TypeName(limit)   ' => Double 6 Integer 2 Null
tally = CInt(32767) : Count CInt(1)
Out.Echo TypeName(tally), tally, Later()                 ' => Long 32768 Empty 1
ExecuteGlobal "Dim undeclared : undeclared = 41"
Out.Echo Later()                                         ' => Integer 42
