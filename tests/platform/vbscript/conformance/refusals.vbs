' Values the compiled fast paths must hand back to the general rules: each
' case runs several times over, in a procedure and on module-level names,
' after values the path does take, so that its per-site caches are warm
' when the refused value comes.

' x Is Nothing on a value that is no object: error 424, whichever way the
' test is written (an If whose test failed under Resume Next runs its Then
' part, as the language does).
Function IsNothingOf(x)
    On Error Resume Next
    Dim r, n
    r = "-"
    r = x Is Nothing
    n = "-"
    n = Not x Is Nothing
    IsNothingOf = Err.Number & ":" & r & ":" & n
    Err.Clear
    If x Is Nothing Then IsNothingOf = IsNothingOf & ":if"
    IsNothingOf = IsNothingOf & ":" & Err.Number
End Function
Function LocalIsNothing(kind)
    On Error Resume Next
    Dim x, r
    Select Case kind
    Case 0: Set x = Nothing
    Case 1: x = Empty
    Case 2: x = 5
    Case 3: x = Null
    Case 4: x = "text"
    Case 5: x = Array(1)
    End Select
    r = "-"
    r = x Is Nothing
    LocalIsNothing = Err.Number & ":" & r
End Function
Dim g, gr
Function GlobalIsNothing(kind)
    On Error Resume Next
    Select Case kind
    Case 0: Set g = Nothing
    Case 1: g = Empty
    Case 2: g = 5
    End Select
    gr = "-"
    gr = g Is Nothing
    GlobalIsNothing = Err.Number & ":" & gr
End Function
Dim k
For k = 1 To 3
    Out.Echo IsNothingOf(Nothing), IsNothingOf(Empty), IsNothingOf(5), IsNothingOf(Null), IsNothingOf("x")
Next
' => 0:True:False:if:0 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424
' => 0:True:False:if:0 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424
' => 0:True:False:if:0 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424 424:-:-:if:424
For k = 1 To 2
    Out.Echo LocalIsNothing(0), LocalIsNothing(1), LocalIsNothing(2), LocalIsNothing(3), LocalIsNothing(4), LocalIsNothing(5)
Next
' => 0:True 424:- 424:- 424:- 424:- 424:-
' => 0:True 424:- 424:- 424:- 424:- 424:-
Out.Echo GlobalIsNothing(0), GlobalIsNothing(1), GlobalIsNothing(2), GlobalIsNothing(0)   ' => 0:True 424:- 424:- 0:True

' A For loop whose end or step is no whole number is no whole-number loop:
' the end is compared as it is, never cut to a whole number.
Function Turns(first, last, by)
    Dim i, n, seen
    For i = first To last Step by
        n = n + 1
        seen = seen & i & " "
    Next
    Turns = n & ": " & seen & "-> " & i
End Function
Out.Echo Turns(5, 2, -1)         ' => 4: 5 4 3 2 -> 1
Out.Echo Turns(-5, -3, 1)        ' => 3: -5 -4 -3 -> -2
Out.Echo Turns(5, 2.5, -1)       ' => 3: 5 4 3 -> 2
Out.Echo Turns(-5, -2.5, 1)      ' => 3: -5 -4 -3 -> -2
Out.Echo Turns(5, 2, -1)         ' => 4: 5 4 3 2 -> 1
Out.Echo Turns(1, 3.5, 1)        ' => 3: 1 2 3 -> 4
Out.Echo Turns(1, 2, 0.5)        ' => 3: 1 1.5 2 -> 2.5
Out.Echo Turns(0.5, 2, 1)        ' => 2: 0.5 1.5 -> 2.5
Out.Echo Turns(5, "2.5", -1)     ' => 3: 5 4 3 -> 2
Out.Echo Turns(CLng(-5), CSng(-2.5), CInt(1))   ' => 3: -5 -4 -3 -> -2
' Literal headers, in a procedure and at module level.
Sub LiteralEnds()
    Dim i, n
    For i = 5 To 2.5 Step -1
        n = n + 1
    Next
    For i = -5 To -2.5
        n = n + 1
    Next
    Out.Echo n, i
End Sub
LiteralEnds                          ' => 6 -2
Dim m, j
For j = 5 To 2.5 Step -1
    m = m + 1
Next
For j = -5 To -2.5
    m = m + 1
Next
Out.Echo m, j                        ' => 6 -2

' ReDim Preserve's last bound on its limit: -1 leaves no element, one below
' is error 9 and the array stays as it was.
Function Shrunk(upper)
    On Error Resume Next
    Dim a()
    ReDim a(2)
    a(0) = "kept"
    ReDim Preserve a(upper)
    Shrunk = Err.Number & " " & UBound(a)
End Function
Out.Echo Shrunk(0), Shrunk(-1), Shrunk(-2), Shrunk(-5)   ' => 0 0 0 -1 9 2 9 2
