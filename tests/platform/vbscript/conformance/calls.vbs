' Procedure calls: arguments by reference and by value, results of every subtype.
Function Twice(n)
    Twice = n * 2
End Function
Function Small()
    Small = CInt(32767)
End Function
Out.Echo Twice(3), TypeName(Twice(3)), TypeName(Twice(20000))       ' => 6 Integer Long
Out.Echo TypeName(Small() + 1), TypeName(Twice(2147483647))        ' => Long Double
Out.Echo TypeName(Twice(1.5)), TypeName(Twice("4")), Twice("4")    ' => Double Double 8
Function Nothing1()
End Function
Function Text(s)
    Text = s & "!"
End Function
Function Flag(b)
    Flag = Not b
End Function
Function List()
    List = Array(1, "two")
End Function
Function Obj()
    Set Obj = New RegExp
End Function
Out.Echo TypeName(Nothing1()), Text("hi"), Flag(False), TypeName(Flag(True))  ' => Empty hi! True Boolean
Out.Echo TypeName(List()), List()(1), TypeName(Obj())              ' => Variant() two IRegExp2
Sub Swap(a, b)
    Dim t
    t = a: a = b: b = t
End Sub
Sub Keep(ByVal a, ByVal b)
    a = 0: b = 0
End Sub
x = 1: y = "y"
Swap x, y
Out.Echo x, y                                ' => y 1
Keep x, y
Out.Echo x, y                                ' => y 1
Sub Locals()
    Dim p, q
    p = 2.5: q = True
    Swap p, q
    Out.Echo p, q                            ' => True 2.5
    Swap (p), q
    Out.Echo p, q                            ' => True True
End Sub
Locals
Function Fact(n)
    If n <= 1 Then
        Fact = 1
    Else
        Fact = n * Fact(n - 1)
    End If
End Function
Out.Echo Fact(10), TypeName(Fact(7)), TypeName(Fact(8))   ' => 3628800 Integer Long
Function Fib(n)
    If n < 2 Then Fib = n Else Fib = Fib(n - 1) + Fib(n - 2)
End Function
Out.Echo Fib(20)                             ' => 6765
Dim arr(1)
arr(0) = "start"
Sub Seven(ByVal p, a2, a3, a4, a5, a6, a7)
    arr(0) = "changed"
End Sub
Sub SevenRef(p, a2, a3, a4, a5, a6, a7)
    p = "by reference"
End Sub
Seven arr(0), 1, 2, 3, 4, 5, 6
Out.Echo arr(0)                              ' => changed
SevenRef arr(0), 1, 2, 3, 4, 5, 6
Out.Echo arr(0)                              ' => by reference
On Error Resume Next
Out.Echo Twice(1, 2)
Out.Echo Err.Number                          ' => 450
Err.Clear
Out.Echo Twice()
Out.Echo Err.Number                          ' => 450
Err.Clear
' A procedure named inside parentheses is called with the arguments after them.
Dim pair : pair = Array("p0", "p1")
y = (Twice)(4)
Out.Echo Err.Number, y, (pair)(1), ((List))(1)   ' => 0 8 p1 two
Sub Shout(s)
    Out.Echo "shout " & s
End Sub
Call (((Shout)))("x")                        ' => shout x
Call (((List)))
Out.Echo Err.Number                          ' => 0
On Error GoTo 0
' Calls at every arity, with arguments that are expressions, calls, members
' and variables: a variable passes by reference (written back), a member
' and an expression by value, an array element by reference as a copy
' written back; a procedure and a method of an object alike.
Function Sum0()
    Sum0 = 0
End Function
Function Sum1(a)
    a = a + 1
    Sum1 = a
End Function
Function Sum5(a, b, c, d, e)
    a = a + 1: e = e + 1
    Sum5 = a + b + c + d + e
End Function
Function Sum9(a, b, c, d, e, f, g, h, i)
    a = a + 1: i = i + 1
    Sum9 = a + b + c + d + e + f + g + h + i
End Function
Function Sum12(a, b, c, d, e, f, g, h, i, j, k, l)
    a = a + 1: l = l + 1
    Sum12 = a + b + c + d + e + f + g + h + i + j + k + l
End Function
Class Adder
    Public Base, Other
    Public Function Sum0()
        Sum0 = Base
    End Function
    Public Function Sum1(a)
        a = a + 1
        Sum1 = Base + a
    End Function
    Public Function Sum5(a, b, c, d, e)
        a = a + 1: e = e + 1
        Sum5 = Base + a + b + c + d + e
    End Function
    Public Function Sum9(a, b, c, d, e, f, g, h, i)
        a = a + 1: i = i + 1
        Sum9 = Base + a + b + c + d + e + f + g + h + i
    End Function
    Public Function Sum12(a, b, c, d, e, f, g, h, i, j, k, l)
        a = a + 1: l = l + 1
        Sum12 = Base + a + b + c + d + e + f + g + h + i + j + k + l
    End Function
End Class
Sub Arities()
    Dim v, w, m, el(1), r
    Set m = New Adder
    m.Base = 1000
    m.Other = 10
    v = 1: w = 1: el(0) = 1: el(1) = 1
    r = Sum0()
    Out.Echo r, Sum1(v), v, Sum1(m.Other), m.Other, Sum1(el(0)), el(0), Sum1(v + 1), v
    ' => 0 2 2 11 10 2 2 4 2
    r = Sum5(v, Sum1(w), m.Other, el(1), w)
    Out.Echo r, v, w, m.Other, el(1)   ' => 19 3 3 10 1
    r = Sum9(v, 1, 1, 1, Sum0(), m.Other, 1, el(1), w)
    Out.Echo r, v, w, el(1)   ' => 23 4 4 1
    r = Sum12(el(0), 1, 1, 1, 1, 1, 1, 1, 1, m.Other, v * 2, w)
    Out.Echo r, el(0), v, w   ' => 34 3 4 5
    Out.Echo m.Sum0(), m.Sum1(v), v, m.Sum1(m.Other), m.Other, m.Sum1(el(1)), el(1)
    ' => 1000 1005 5 1011 10 1002 2
    r = m.Sum5(v, Sum1(w), m.Other, el(1), w)
    Out.Echo r, v, w, m.Other, el(1)   ' => 1031 6 7 10 2
    r = m.Sum9(v, 1, 1, 1, m.Sum0(), m.Other, 1, el(1), w)
    Out.Echo r, v, w, el(1)   ' => 2031 7 8 2
    r = m.Sum12(el(0), 1, 1, 1, 1, 1, 1, 1, 1, m.Other, v * 2, w)
    Out.Echo r, el(0), v, w   ' => 1045 4 7 9
    ' A wrong count is error 450 at every arity.
    On Error Resume Next
    r = Sum9(1, 2)
    Out.Echo Err.Number   ' => 450
    Err.Clear
    r = m.Sum12(1)
    Out.Echo Err.Number   ' => 450
    Err.Clear
End Sub
Arities
' Recursion to the depth limit: error 28 at the same depth, whatever the
' arguments are; On Error Resume Next in the deepest frame goes on there.
Dim deepest
Function Deep(n, obj)
    deepest = n
    Deep = Deep(n + 1, obj.Other) + 1
End Function
Function DeepResume(n)
    On Error Resume Next
    deepest = n
    DeepResume = DeepResume(n + 1)
    If Err.Number <> 0 Then DeepResume = "stopped " & Err.Number & " at " & n: Err.Clear
End Function
Set chainEnd = New Adder
Set chainEnd.Other = chainEnd
On Error Resume Next
r = Deep(1, chainEnd)
Out.Echo Err.Number, deepest   ' => 28 2000
Err.Clear
On Error GoTo 0
Out.Echo DeepResume(1), deepest   ' => stopped 28 at 2000 2000
