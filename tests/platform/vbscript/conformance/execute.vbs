' Eval and Execute run in the scope they are called from.

' Inside a method: the running object's fields and members, private ones
' too; a function's own name with arguments calls the function.
Class Counter
    Private f
    Private Function Seven()
        Seven = 7
    End Function
    Private Sub Add(n)
        f = f + n
    End Sub
    Public Function T()
        f = 1
        Execute "f = f + 1"
        T = f & " " & Eval("f")
        Execute "Add 3"
        T = T & " " & Eval("f") & " " & Eval("Seven()") & " " & Eval("Seven * 2")
    End Function
    Public Function Tri(n)
        If n = 0 Then Tri = 0 Else Tri = Eval("n + Tri(n - 1)")
    End Function
End Class
Set tally = New Counter
Out.Echo tally.T()                          ' => 2 2 5 7 14
Out.Echo tally.Tri(4)                       ' => 10

Function SumTo(n)
    If n = 0 Then SumTo = 0 Else SumTo = Eval("n + SumTo(n - 1)")
End Function
Out.Echo SumTo(3)                             ' => 6

' What Execute declares inside a procedure belongs to that call: its
' variables, constants and procedures go when the call returns, and each
' call (a recursive one too) has its own.
Dim shadowed : shadowed = "global"
Function Shadow()
    Execute "Dim shadowed : shadowed = 1"
    Shadow = shadowed & " " & Eval("shadowed")
End Function
Out.Echo Shadow(), shadowed                   ' => 1 1 global
Sub Declares()
    Execute "Dim madeHere : madeHere = 5 : Const MadeConst = 6"
    Execute "Sub MadeSub(): Out.Echo ""made inside"": End Sub"
    MadeSub
    Out.Echo Eval("madeHere + MadeConst")
End Sub
Declares                                      ' => made inside
                                              ' => 11
Out.Echo IsEmpty(madeHere), IsEmpty(MadeConst) ' => True True
On Error Resume Next
MadeSub
Out.Echo Err.Number                           ' => 13
On Error GoTo 0
Function Depth(n)
    Execute "Dim level : level = n"
    If n > 0 Then Depth = Depth(n - 1)
    Depth = Depth & Eval("level")
End Function
Out.Echo Depth(2)                             ' => 012
