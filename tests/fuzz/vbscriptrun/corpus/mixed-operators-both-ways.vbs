Function F()
 Dim a, b, c, i, s, arr(3), t
 On Error Resume Next
 b = Null
 a = -2147483648
 a = ""
 arr(1) = ""
 i = 3
 Err.Clear: s = s & a & Not 0 & b
 s = s & "|" & Err.Number
 Err.Clear: If (-32768 < 1) Then s = s & "|T" Else s = s & "|F"
 s = s & Err.Number
 Err.Clear: b = ("3" >= c)
 s = s & "|" & Err.Number & ":" & TypeName(b) & ":" & b
 Err.Clear: s = s & a & (CDbl(Null) + Sgn(Null)) & b
 s = s & "|" & Err.Number
 Err.Clear: t = ((#1/2/2000# Xor 1E+300) <> a)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: s = s & a & Int(Not Len(CSng(1.5))) & b
 s = s & "|" & Err.Number
 Err.Clear: t = (((a + True) Imp (-2.5 Xor 0)) ^ ((b <= CCur(-2)) And (0 > b)))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: s = s & a & (2 Or ((b >= CCur(-2)) >= CBool(1))) & b
 s = s & "|" & Err.Number
 Err.Clear: s = s & a & 0.5 & b
 s = s & "|" & Err.Number
 Err.Clear
 Select Case ((7 * (Empty & 0.5)) <= -2.5)
 Case 32767: s = s & "|c1"
 Case -2147483648 To "1.5": s = s & "|c2"
 Case Else: s = s & "|ce"
 End Select: s = s & Err.Number
 Err.Clear: n = 0
 For t = 2147483647 To 0.5 Step 0.5: n = n + 1: If n > 20 Then Exit For
 Next: s = s & "|" & n & ":" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = CByte(200)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = "1.5"
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear
 Select Case ((Abs(CInt(3)) \ -2.5) And (("abc" Xor c) + CBool(#1/2/2000#)))
 Case 1: s = s & "|c1"
 Case CSng(1.5) To 1.5: s = s & "|c2"
 Case Else: s = s & "|ce"
 End Select: s = s & Err.Number
 Err.Clear: t = (7 <> True)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: If (arr(i) - (CDbl(3) Mod b)) Then s = s & "|T" Else s = s & "|F"
 s = s & Err.Number
 Err.Clear: t = CStr(#1/2/2000#)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: c = CByte(200)
 s = s & "|" & Err.Number & ":" & TypeName(c) & ":" & c
 Err.Clear: b = Trim(1)
 s = s & "|" & Err.Number & ":" & TypeName(b) & ":" & b
 Err.Clear: t = ((#1/2/2000# ^ -32768) > (arr(1) Or arr(1)))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = -2147483648
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = CCur(1.5)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: arr(i) = CBool("")
 s = s & "|" & Err.Number & ":" & TypeName(arr(i)) & ":" & arr(i)
 Err.Clear: s = s & a & (arr(i) / IsNumeric(1.5)) & b
 s = s & "|" & Err.Number
 Err.Clear: s = s & a & CByte(200) & b
 s = s & "|" & Err.Number
 F = s
End Function
