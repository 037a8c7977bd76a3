' A call site that has called a module-level procedure calls it again
' without looking it up; each of these must still take the general way at
' every call, not only the first: a ByVal parameter, another number of
' arguments, an array element passed by reference, and names that changed.
Sub Zero(ByVal x)
    x = 0
End Sub
Function PlusOne(ByVal x)
    x = x + 1
    PlusOne = x
End Function
Function Tag(ByVal x)
    x = x & "!"
    Tag = x
End Function
Function KeepByVal()
    Dim v, w, n, s, i
    v = 5
    w = "a"
    For i = 1 To 3
        Zero v
        n = n + PlusOne(v)
        s = Tag(w)
    Next
    KeepByVal = v & " " & n & " " & w & " " & s
End Function
Out.Echo KeepByVal()                             ' => 5 18 a a!

Function One(a)
    One = a
End Function
Sub Arity()
    Dim i, r
    On Error Resume Next
    For i = 1 To 3
        r = One(1)
        Err.Clear
        r = One(1, 2)
        Out.Echo Err.Number, r
        Err.Clear
        One
        Out.Echo Err.Number
    Next
End Sub
Arity
' => 450 1
' => 450
' => 450 1
' => 450
' => 450 1
' => 450

Sub Bump(ByRef x)
    x = x + 1
End Sub
Dim total
Function Bumped()
    Dim a(2), i, k
    For i = 1 To 3
        Bump a(1)
        Bump k
        Bump total
        Bump (k)
    Next
    Bumped = a(1) & " " & k & " " & total
End Function
Out.Echo Bumped()                                ' => 3 3 3

Function Which()
    Which = "first"
End Function
For pass = 1 To 3
    Out.Echo Which()
    ExecuteGlobal "Function Which(): Which = ""second " & pass & """: End Function"
Next
' => first
' => second 1
' => second 2

' An If comparing a parameter with a whole constant compares Integers and
' Longs as they are stored; every other value takes the general rules.
Function Below(n)
    If n < 2 Then
        Below = "y"
    Else
        Below = "n"
    End If
End Function
Function Within(n)
    If n <= 2 Then Within = "y" Else Within = "n"
End Function
Function Equal(n)
    If n = 2 Then Equal = "y" Else Equal = "n"
End Function
Function Other(n)
    If n <> 2 Then Other = "y" Else Other = "n"
End Function
Function Above(n)
    If n > 2 Then Above = "y" Else Above = "n"
End Function
Function AtLeast(n)
    If n >= 2 Then AtLeast = "y" Else AtLeast = "n"
End Function
Function Compared(v)
    Compared = Below(v) & Within(v) & Equal(v) & Other(v) & Above(v) & AtLeast(v)
End Function
Dim values
values = Array(1, 2, 3, -32768, 32767, 40000, -40000, 2147483647, 1.5, 2.0, 2.5, 1.9999999, _
    "1", "2", "10", Empty, Null, True, False, CCur(2), CCur(1.5), CByte(2), CSng(2.5), CDate(1))
For Each v In values
    Out.Echo TypeName(v), Compared(v)
Next
' => Integer yynynn
' => Integer nyynny
' => Integer nnnyyy
' => Long yynynn
' => Integer nnnyyy
' => Long nnnyyy
' => Long yynynn
' => Long nnnyyy
' => Double yynynn
' => Double nyynny
' => Double nnnyyy
' => Double yynynn
' => String yynynn
' => String nyynny
' => String nnnyyy
' => Empty yynynn
' => Null nnnnnn
' => Boolean yynynn
' => Boolean yynynn
' => Currency nyynny
' => Currency yynynn
' => Byte nyynny
' => Single nnnyyy
' => Date yynynn
' A constant that is no whole number: the general rules.
Function BelowFraction(n)
    If n < 2.5 Then BelowFraction = "y" Else BelowFraction = "n"
End Function
Out.Echo BelowFraction(2), BelowFraction(3), BelowFraction(40000), BelowFraction(2.4)   ' => y n n y

' A procedure or a branch of one statement: an error in it is handled as
' in a longer one.
Function Fails(n)
    Fails = 1 / n
End Function
Function Guarded(n)
    On Error Resume Next
    Guarded = "before"
    If n = 0 Then Guarded = Fails(n) Else Guarded = Fails(n) & ""
    Guarded = Guarded & " " & Err.Number
End Function
Out.Echo Guarded(0), Guarded(4)                  ' => before 11 0.25 0
