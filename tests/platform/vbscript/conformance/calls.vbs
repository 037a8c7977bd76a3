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
