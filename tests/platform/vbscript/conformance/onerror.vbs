' On Error Resume Next inside the tests of compound statements: execution
' goes on with the statement after the failed test (inside the construct for
' a test at the top, after it for a loop's closing test).
Function Fails()
    Fails = 1 / 0
End Function
On Error Resume Next
Dim zero : zero = 0
If 1 / zero > 0 Then
    Out.Echo "then", Err.Number              ' => then 11
Else
    Out.Echo "else"
End If
Err.Clear
If False Then
    Out.Echo "no"
ElseIf 1 / zero Then
    Out.Echo "elseif"                        ' => elseif
Else
    Out.Echo "else"
End If
i = 0
Do While 1 / zero > i
    i = i + 1
    If i >= 3 Then Exit Do
Loop
Out.Echo "do while", i                       ' => do while 3
i = 0
Do
    i = i + 1
    If i >= 2 Then Exit Do
Loop Until 1 / zero
Out.Echo "loop until", i                     ' => loop until 1
Err.Clear
x = 0
Do
    x = x + 1
    If x >= 3 Then Exit Do
Loop While Fails()
Out.Echo "loop while", x, Err.Number         ' => loop while 1 11
Err.Clear
x = 0
Do
    x = x + 1
    If x >= 3 Then Exit Do
Loop Until Fails()
Out.Echo "loop until call", x                ' => loop until call 1
Select Case 1 / zero
Case 1
    Out.Echo "first case"
Case Else
    Out.Echo "case else"
End Select
Out.Echo "select", Err.Number                ' => select 11
Err.Clear
Select Case Fails()
Case Else
    Out.Echo "case else"
End Select
Out.Echo "select call", Err.Number           ' => select call 11
Err.Clear
n = 0
For k = 1 To 1 / zero
    n = n + 1
Next
Out.Echo "for", n, Err.Number                ' => for 1 11
Err.Clear
n = 0
For Each e In 5
    n = n + 1
Next
Out.Echo "for each", n, Err.Number           ' => for each 1 451
Err.Clear
Out.Echo "after"                             ' => after
