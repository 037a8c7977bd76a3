Function F()
 Dim a, b, c, i, s, arr(3), t
 On Error Resume Next
 b = Null
 arr(2) = 7
 c = CDbl(3)
 arr(2) = ""
 i = 0
 Err.Clear: b = "abc"
 s = s & "|" & Err.Number & ":" & TypeName(b) & ":" & b
 Err.Clear: n = 0
 For t = 7 To 0 Step 0.5: n = n + 1: If n > 20 Then Exit For
 Next: s = s & "|" & n & ":" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (IsNumeric(IsEmpty(-2147483648)) <= -2147483648)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (CInt(CByte(200)) Imp IsNumeric(CCur(1.5)))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: If (-2.5 < -32768) Then s = s & "|T" Else s = s & "|F"
 s = s & Err.Number
 Err.Clear: If (Empty <> 2.5E-5) Then s = s & "|T" Else s = s & "|F"
 s = s & Err.Number
 Err.Clear
 Select Case 7
 Case "3": s = s & "|c1"
 Case "True" To 7: s = s & "|c2"
 Case Else: s = s & "|ce"
 End Select: s = s & Err.Number
 Err.Clear: t = ((-1 > CCur(1.5)) Eqv (b & True))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (1E+300 >= "1.5")
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (CSng(1.5) \ CByte(200))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = Sgn(((#1/2/2000# & #1/2/2000#) = (0 >= False)))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (CCur(1.5) And UCase((a + 1)))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: n = 0
 For t = 7 To -32768 Step 1: n = n + 1: If n > 20 Then Exit For
 Next: s = s & "|" & n & ":" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: s = s & a & (-2147483648 <> Empty) & b
 s = s & "|" & Err.Number
 Err.Clear: t = (-32768 / CCur(1.5))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: If Len("3") Then s = s & "|T" Else s = s & "|F"
 s = s & Err.Number
 Err.Clear
 Select Case 2147483647
 Case 1: s = s & "|c1"
 Case "1.5" To 2.5E-5: s = s & "|c2"
 Case Else: s = s & "|ce"
 End Select: s = s & Err.Number
 Err.Clear: t = Empty
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = CCur(-2)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: arr(1) = Empty
 s = s & "|" & Err.Number & ":" & TypeName(arr(1)) & ":" & arr(1)
 Err.Clear: t = CLng(70000)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = 0
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear: t = (CDbl(CDbl(3)) Xor ((7 Imp 2147483647) & b))
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 Err.Clear
 Select Case (2147483647 Mod (1 Xor 2))
 Case 2.5E-5: s = s & "|c1"
 Case CDbl(3) To True: s = s & "|c2"
 Case Else: s = s & "|ce"
 End Select: s = s & Err.Number
 Err.Clear: t = arr(1)
 s = s & "|" & Err.Number & ":" & TypeName(t) & ":" & t
 F = s
End Function
