Function Stamp()
 Stamp = Now & "|" & Date & "|" & Time & "|" & Timer & "|" & Weekday(Now) & "|" & DateAdd("m", 1, Date)
End Function
Function Lucky()
 Randomize
 Lucky = Rnd & " " & Rnd(-1) & " " & Rnd & " " & Int(Rnd * 6) + 1
End Function
Function Mix(a, b, c, d)
 On Error Resume Next
 Mix = (a < b) & ":" & (b = c) & ":" & (a & b) & ":" & DateDiff("d", d, Date) & ":" & (c + d)
 Mix = Mix & "|" & Err.Number
End Function
Function Counted(a, b)
 Dim i, s
 For i = a To b
  s = s + i
 Next
 Select Case s
 Case 6: Counted = "six"
 Case Else: Counted = s
 End Select
End Function
