' a & b & c …: a chain of & gives what the operators give pair by pair:
' Null only when every piece is Null, plain values as their texts, each
' piece evaluated in order, an object's default value read once its & has
' both operands (for the first object, after the second piece), an error
' raised before the pieces after it run and the target kept.
Class ChainLoud
    Public Name
    Public Default Property Get Value()
        Out.Echo "value " & Name
        shared = "changed by " & Name
        Value = Name
    End Property
End Class
Class ChainNoDefault
End Class
Function Mark(s)
    Out.Echo "mark " & s
    shared = "changed by mark " & s
    Mark = s
End Function
Function Show(v)
    If IsNull(v) Then
        Show = "Null"
    Else
        Show = TypeName(v) & " [" & v & "]"
    End If
End Function
Dim shared, a, b, n, e, x, y, i
Set a = New ChainLoud: a.Name = "A"
Set b = New ChainLoud: b.Name = "B"
n = Null
Out.Echo Show(n & n & n)                                    ' => Null
Out.Echo Show(n & n & "x")                                  ' => String [x]
Out.Echo Show("x" & n & n)                                  ' => String [x]
Out.Echo Show(n & 1 & n)                                    ' => String [1]
Out.Echo Show(e & e & e)                                    ' => String []
Out.Echo Show(1 & 2 & 3)                                    ' => String [123]
Out.Echo Show(1.5 & True & CCur(3) & CByte(4) & -2.25)      ' => String [1.5True34-2.25]
Out.Echo Show(True & False & True)                          ' => String [TrueFalseTrue]
Out.Echo Show(a & b & Mark("1"))                            ' => value A
                                                            ' => value B
                                                            ' => mark 1
                                                            ' => String [AB1]
Out.Echo Show(Mark("0") & a & b)                            ' => mark 0
                                                            ' => value A
                                                            ' => value B
                                                            ' => String [0AB]
Out.Echo Show(Mark("0") & Mark("1") & a & Mark("2") & b)    ' => mark 0
                                                            ' => mark 1
                                                            ' => value A
                                                            ' => mark 2
                                                            ' => value B
                                                            ' => String [01A2B]
Out.Echo Show(a & n & n)                                    ' => value A
                                                            ' => String [A]
Out.Echo Show(a & 1 & 2)                                    ' => value A
                                                            ' => String [A12]
shared = "s"
Out.Echo Show(shared & Mark("1") & shared)                  ' => mark 1
                                                            ' => String [s1changed by mark 1]
shared = "s"
Out.Echo Show(shared & a & shared & Mark("2") & shared)     ' => value A
                                                            ' => mark 2
                                                            ' => String [sAchanged by A2changed by mark 2]
' One &, and texts appended in place: each default value read once, the
' left one first, after both operands are evaluated.
Out.Echo Show(a & b)                                        ' => value A
                                                            ' => value B
                                                            ' => String [AB]
Out.Echo Show(a & Mark("1"))                                ' => mark 1
                                                            ' => value A
                                                            ' => String [A1]
x = "s": x = x & a & b & Mark("2")                          ' => value A
                                                            ' => value B
                                                            ' => mark 2
Out.Echo Show(x)                                            ' => String [sAB2]
x = "s": x = x & a                                          ' => value A
Out.Echo Show(x)                                            ' => String [sA]
Sub AppendLocal(p, q)
    Dim t: t = "t"
    t = t & p & Mark("3") & q
    Out.Echo Show(t)
End Sub
AppendLocal b, a                                            ' => value B
                                                            ' => mark 3
                                                            ' => value A
                                                            ' => String [tB3A]
Dim parts(2): parts(0) = "e0": parts(1) = 1: parts(2) = Null
For i = 1 To 3: y = parts(0) & parts(1) & parts(2) & parts(0) & i: Next
Out.Echo Show(y)                                            ' => String [e01e03]
If y & "" & "!" = "e01e03!" Then Out.Echo "condition"       ' => condition
Out.Echo Len("a" & "b" & "c"), ("a" & 1 & "c") = "a1c"      ' => 3 True
On Error Resume Next
x = "keep"
x = "p" & Array(1) & Mark("after")
Out.Echo Err.Number & " " & x                               ' => 13 keep
Err.Clear
x = Array(1) & Mark("after") & "q"                          ' => mark after
Out.Echo Err.Number & " " & x                               ' => 13 keep
Err.Clear
x = "p" & Mark("m") & Nothing & Mark("no")                  ' => mark m
Out.Echo Err.Number & " " & x                               ' => 91 keep
Err.Clear
x = New ChainNoDefault & Mark("z") & "q"                    ' => mark z
Out.Echo Err.Number & " " & x                               ' => 438 keep
Err.Clear
x = 1 & 2 & (1 / 0) & 3
Out.Echo Err.Number & " " & x                               ' => 11 keep
Err.Clear
x = n & n & Array(1)
Out.Echo Err.Number & " " & x                               ' => 13 keep
On Error GoTo 0
