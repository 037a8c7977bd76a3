' Statement forms VBScript accepts that are easy to get wrong.
Dim x
x = 0
If True Then : x = 1
Out.Echo x                                   ' => 1
If False Then : x = 2
Out.Echo x                                   ' => 1
If x = 1 Then x = 3 Else x = 4 End If
Out.Echo x                                   ' => 3
If x = 1 Then x = 5 Else x = 6 End If : Out.Echo x   ' => 6
If True Then Out.Echo "a" : End If : Out.Echo "b"    ' => a
                                             ' => b
If True Then
    Sub Inner(v)
        Out.Echo "inner " & v
    End Sub
    Function Twice(v)
        Twice = v * 2
    End Function
    Const Hoisted = 7
End If
Inner Twice(Hoisted)                         ' => inner 14
Sub OneLine() Out.Echo "one line" End Sub
OneLine                                      ' => one line
Function F1(a) F1 = a + 1 End Function
Out.Echo F1(1)                               ' => 2
Class Tiny : Public V End Class
Set t = New Tiny : t.V = 9 : Out.Echo t.V    ' => 9
Sub Twin() Out.Echo "first" End Sub
Sub Twin() Out.Echo "second" End Sub
Twin                                         ' => second
Const Limit = 10
Sub UsesLimit()
    Dim Limit
    Limit = 3
    Out.Echo Limit                           ' => 3
End Sub
UsesLimit
Out.Echo Limit                               ' => 10
Class C
    Public Function M() : M = "m" : End Function
    Public Function Arr() : Arr = Array(4, 5) : End Function
End Class
Call (New C).M()
Out.Echo (New C).M()                         ' => m
Function GetList() : GetList = Array(1, 2, 3) : End Function
Out.Echo (GetList)(1)                        ' => 2
Dim arr : arr = Array(7, 8)
Out.Echo ((arr))(0)                          ' => 7
Out.Echo (New C).Arr()(1)                    ' => 5
Property = 4 : Out.Echo Property + 1         ' => 5
Class WithRem
    Public [Rem]
End Class
Set w = New WithRem
w.Rem = "kept" : Out.Echo w.Rem              ' => kept
Out.Echo 1E-400, 1.5E+3                      ' => 0 1500
Out.Echo &h01Or&h02                          ' => 3
Out.Echo &hFFFF, &hFFFF&, &h00FF00&          ' => -1 65535 65280
Out.Echo TypeName(&hFF), TypeName(&hFF&), TypeName(&h10000)   ' => Integer Integer Long
Out.Echo &hFFFFFFFF&, &o17&                  ' => -1 15
Out.Echo VarType(&h10&), VarType(&hffFFffFF&), VarType(&hFFFF&), VarType(&h00ff00&)   ' => 2 2 3 3
Dim hi : hi = "there"
Out.Echo "x" &hi                             ' => xthere
If False Then :
Out.Echo "after empty one-line If"           ' => after empty one-line If
n = 0
Do
    While True
        n = n + 1
        Exit Do
    Wend
Loop
Out.Echo "exit do through wend", n           ' => exit do through wend 1
