' Texts on the engine's fast paths give what the general rules give: the
' comparisons and Select Case over texts, appending to a text variable, the
' text functions called from scripts. Each case runs several times in a
' procedure (locals, parameters, fields, module-level variables), so that
' the per-site paths are taken, then meets values of other kinds.
Function Show(v)
    If IsNull(v) Then
        Show = "Null"
    Else
        Show = TypeName(v) & ":" & v
    End If
End Function

' The operators' values, from stored operands.
Function Relations(a, b)
    Relations = Show(a = b) & " " & Show(a <> b) & " " & Show(a < b) & " " & Show(a <= b) & " " & Show(a > b) & " " & Show(a >= b)
End Function

' The operators as conditions; a call on the left.
Function Same(v)
    Same = v
End Function
Function Tests(a, b)
    Dim r
    If a = b Then r = "=" Else r = "-"
    If a <> b Then r = r & "<>" Else r = r & "-"
    If a < b Then r = r & "<" Else r = r & "-"
    If a <= b Then r = r & "<=" Else r = r & "-"
    If a > b Then r = r & ">" Else r = r & "-"
    If a >= b Then r = r & ">=" Else r = r & "-"
    If Same(a) = b Then r = r & " =" Else r = r & " -"
    If Same(a) < b Then r = r & "<" Else r = r & "-"
    If (a = b) Or (a > b) Then r = r & " >=" Else r = r & " -"
    Tests = r
End Function

Sub Compare(a, b)
    Dim k, r, t
    For k = 1 To 10
        r = Relations(a, b)
        t = Tests(a, b)
    Next
    Out.Echo r & " / " & t
End Sub

Dim e
Compare "abc", "abd"        ' => Boolean:False Boolean:True Boolean:True Boolean:True Boolean:False Boolean:False / -<><<=-- -< -
Compare "a", "B"            ' => Boolean:False Boolean:True Boolean:False Boolean:False Boolean:True Boolean:True / -<>-->>= -- >=
Compare "", e               ' => Boolean:True Boolean:False Boolean:False Boolean:True Boolean:False Boolean:True / =--<=->= =- >=
Compare e, "x"              ' => Boolean:False Boolean:True Boolean:True Boolean:True Boolean:False Boolean:False / -<><<=-- -< -
Compare "x", Null           ' => Null Null Null Null Null Null / ------ -- -
Compare "10", 9             ' => Boolean:False Boolean:True Boolean:False Boolean:False Boolean:True Boolean:True / -<>-->>= -- >=
Compare "ab", "a" & "b"     ' => Boolean:True Boolean:False Boolean:False Boolean:True Boolean:False Boolean:True / =--<=->= =- >=
Compare ChrW(&HE9), "z"     ' => Boolean:False Boolean:True Boolean:False Boolean:False Boolean:True Boolean:True / -<>-->>= -- >=
Compare "abc", "ab"         ' => Boolean:False Boolean:True Boolean:False Boolean:False Boolean:True Boolean:True / -<>-->>= -- >=
Compare True, "True"        ' => Boolean:False Boolean:True Boolean:True Boolean:True Boolean:False Boolean:False / -<><<=-- -< -
Compare 2, 10               ' => Boolean:False Boolean:True Boolean:True Boolean:True Boolean:False Boolean:False / -<><<=-- -< -

' A text operand meeting a literal of another kind, and the literal Boolean rule.
Function Literals(s)
    Literals = Show(s < "b") & " " & Show(s = True) & " " & Show("" = s) & " " & Show(s = False)
End Function
Function Number10(s)
    Number10 = Show(s = 10) & " " & Show(s > 9)
End Function
Dim k
For k = 1 To 10
    e = Literals("10") & " " & Number10("10")
Next
Out.Echo e                  ' => Boolean:True Boolean:False Boolean:False Boolean:False Boolean:True Boolean:True
Out.Echo Literals("True")   ' => Boolean:True Boolean:True Boolean:False Boolean:False
Out.Echo Literals("-1")     ' => Boolean:True Boolean:True Boolean:False Boolean:False
Out.Echo Literals(Empty)    ' => Boolean:True Boolean:False Boolean:True Boolean:True
On Error Resume Next
e = Number10("x")
Out.Echo Err.Number         ' => 13
On Error GoTo 0

' Select Case over texts: constants, named constants, variables and
' numbers as cases; subjects of every kind.
Dim named
named = "b"
Function Kind(c)
    Select Case c
    Case "a", named
        Kind = "ab"
    Case ""
        Kind = "empty"
    Case vbTab
        Kind = "tab"
    Case 1
        Kind = "one"
    Case "c" To "e"
        Kind = "c-e"
    Case Is > "x"
        Kind = ">x"
    Case Else
        Kind = "else"
    End Select
End Function
Function Kinds()
    Dim r
    r = Kind("a") & " " & Kind("b") & " " & Kind("") & " " & Kind(Empty) & " " & Kind(vbTab) & " " & Kind("1")
    Kinds = r & " " & Kind(1) & " " & Kind(Null) & " " & Kind("A") & " " & Kind("d") & " " & Kind("y") & " " & Kind(CDbl(1))
End Function
For k = 1 To 10
    e = Kinds()
Next
Out.Echo e                  ' => ab ab empty empty tab else one else else c-e >x one

' Texts in fields and module-level variables, compared in place.
Class CharReader
    Private current
    Public Sub SetTo(c)
        current = c
    End Sub
    Public Function Classify()
        If current = "" Then
            Classify = "end"
        ElseIf current <> """" Then
            Classify = "char"
        Else
            Classify = "quote"
        End If
        Classify = Classify & " " & Show(current = vbLf) & " " & Show(current > "m")
    End Function
End Class
Dim reader, text, at
Set reader = New CharReader
text = "a""z" & vbLf
For at = 1 To 5
    reader.SetTo Mid(text, at, 1)
    Out.Echo reader.Classify()
Next
' => char Boolean:False Boolean:False
' => quote Boolean:False Boolean:False
' => char Boolean:False Boolean:True
' => char Boolean:True Boolean:False
' => end Boolean:False Boolean:False
reader.SetTo Null
Out.Echo reader.Classify()  ' => quote Null Null
' A number meets the literal "" as a number: a Type mismatch.
reader.SetTo 5
On Error Resume Next
e = reader.Classify()
Out.Echo Err.Number         ' => 13
On Error GoTo 0

' s = s & … appends where s is stored: a local, a ByRef or ByVal parameter,
' a field, a module-level variable; texts shared with other variables stay
' as they were; a piece that changes s, Null, Empty, numbers, arrays and objects.
Sub AppendTo(s, ByVal n)
    Dim i
    For i = 1 To n
        s = s & "x"
    Next
End Sub
Sub AppendCopy(ByVal s)
    s = s & "y"
    Out.Echo s
End Sub
Function Built(n)
    Dim s, i, kept
    s = ""
    For i = 1 To n
        s = s & Chr(96 + i) & "-"
        If i = 2 Then kept = s
    Next
    s = s & s
    Built = s & " " & kept
End Function
Out.Echo Built(4)                 ' => a-b-c-d-a-b-c-d- a-b-
Dim shared, original
shared = "ab"
original = shared
AppendTo shared, 3
Out.Echo shared & " " & original  ' => abxxx ab
AppendCopy shared                 ' => abxxxy
Out.Echo shared                   ' => abxxx
Dim cells(2)
cells(1) = "c"
AppendTo cells(1), 2
Out.Echo cells(1)                 ' => cxx
Dim t
t = Empty
AppendTo t, 2
Out.Echo TypeName(t) & " " & t    ' => String xx
t = 12
t = t & 3 & "4"
Out.Echo TypeName(t) & " " & t    ' => String 1234
t = Null
t = t & Null
Out.Echo TypeName(t)              ' => Null
t = "a"
t = t & Null & 5 & True
Out.Echo t                        ' => a5True
t = "d"
t = t & CSng(1.5) & CCur(2.25) & CByte(3) & (1 = 1) & -0.5
Out.Echo t                        ' => d1.52.253True-0.5
On Error Resume Next
t = "a"
t = t & 1 & Array(1) & "z"
Out.Echo Err.Number & " " & t     ' => 13 a
Err.Clear
t = "a"
t = t & 2 & CDbl(1E300) * 1E300 & "z"
Out.Echo Err.Number & " " & t     ' => 6 a
On Error GoTo 0
' An object's default value is read right after the object, before the
' next piece runs; what it changes does not change what was read before.
Class Loud
    Public Default Property Get Value()
        Out.Echo "value"
        t = "changed"
        Value = "V"
    End Property
End Class
Function Mark()
    Out.Echo "mark"
    Mark = "M"
End Function
Dim loudOne
Set loudOne = New Loud
t = "<"
t = t & 1 & loudOne & Mark() & ">"  ' => value
                                    ' => mark
Out.Echo t                          ' => <1VM>
On Error Resume Next
t = "<"
t = t & Mark() & Nothing & Mark()   ' => mark
Out.Echo Err.Number & " " & t       ' => 91 <
On Error GoTo 0
Dim g
Function ChangeG()
    g = "changed"
    ChangeG = "!"
End Function
g = "g"
g = g & ChangeG()
Out.Echo g                        ' => g!
g = "g"
g = g & "-" & ChangeG() & g
Out.Echo g                        ' => g-!changed
g = "ab"
g = g & "-" & g
Out.Echo g                        ' => ab-ab
Class TextBuffer
    Private text
    Public Count
    Private Sub Class_Initialize()
        text = ""
    End Sub
    Public Sub Add(piece)
        text = text & piece
        Count = Count & "+"
    End Sub
    Public Default Property Get Value()
        Value = text
    End Property
End Class
Dim buffer, piece
Set buffer = New TextBuffer
For Each piece In Array("p", 1, "q", Empty, 2.5)
    buffer.Add piece
Next
Out.Echo buffer.Value & " " & buffer.Count    ' => p1q2.5 +++++
Dim holder
Set holder = New TextBuffer
holder.Add "v"
t = "<"
t = t & holder & ">"
Out.Echo t                        ' => <v>
On Error Resume Next
t = "<"
t = t & New CharReader
Out.Echo Err.Number & " " & t     ' => 438 <
On Error GoTo 0

' Functions of the runtime library called from one call site many times,
' then with arguments of other kinds; a module function of the same name
' defined later takes over the call site.
Function Pieces(s, at)
    Pieces = Len(s) & " [" & Mid(s, at, 1) & "] [" & Mid(s, at) & "] [" & Left(s, at) & "] [" & Right(s, at) & "]"
End Function
Function Codes(s)
    On Error Resume Next
    Codes = AscW(s)
    If Err.Number <> 0 Then Codes = "error " & Err.Number
End Function
For k = 1 To 10
    e = Pieces("abc", k Mod 3 + 1)
Next
Out.Echo e                        ' => 3 [b] [bc] [ab] [bc]
Out.Echo Pieces("abc", 4)         ' => 3 [] [] [abc] [abc]
Out.Echo Pieces(12.5, 2)          ' => 4 [2] [2.5] [12] [.5]
Out.Echo Pieces(Empty, 1)         ' => 0 [] [] [] []
Out.Echo TypeName(Len(Null)) & " " & TypeName(Mid(Null, 1, 1)) & " " & TypeName(Left(Null, 1))   ' => Null Null Null
Out.Echo Codes("A") & " " & Codes(ChrW(&H20AC)) & " " & Codes("") & " " & Codes(Null) & " " & Codes(7)   ' => 65 8364 error 5 error 94 55
Function Converted(v)
    On Error Resume Next
    CStr v
    Converted = Err.Number
    Err.Clear
    Converted = Converted & " " & CStr(v)
    Err.Clear
    Randomize
    v = Len(v, 1)
    Converted = Converted & " " & Err.Number
End Function
For k = 1 To 3
    e = Converted(5)
Next
Out.Echo e                        ' => 458 5 450
Function Measure(s)
    Measure = Len(s)
End Function
Out.Echo Measure("abcd")          ' => 4
ExecuteGlobal "Function Len(x) : Len = ""own "" & x : End Function"
Out.Echo Measure("abcd")          ' => own abcd
