'A record card: recordset 0 holds the @NOUNS@, the one-cell fields show the current one.
'Adding is True while a new record is typed; Failed collects what Form_Error reports during a save.
Dim Adding, Failed
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 Adding = False
 If rs.EOF Or rs.BOF Then
  ClearCard
  Sys.Status "No @NOUNS@ to show"
  Exit Sub
 End If
@SHOW@ Sys.Status "@CAPTION@: " & (rs.AbsolutePosition + 1) & " of " & rs.RecordCount
End Sub
Sub ClearCard()
 Set v = ActiveForm.View
@CLEAR@End Sub
Function CardFields()
 CardFields = Array(@LIST@)
End Function
'The caption of a field of the card; "" for a field that is no column of it.
Function CaptionOf(Field)
 CaptionOf = ""
 Select Case Field
@CASES@ End Select
End Function
'The text of a field for the database: Null when it is empty.
Function CellValue(Field)
 t = Trim(ActiveForm.View.Fields(Field).value)
 If t = "" Then
  CellValue = Null
 Else
  CellValue = t
 End If
End Function
@QUERYSCRIPT@'Typed text as a literal inside a LIKE pattern: Jet's wildcards and the opening bracket
'are bracketed, quotes doubled, so the text finds itself and stays data.
Function LikeText(Text)
 t = Replace(Text, "[", "[[]")
 t = Replace(t, "*", "[*]")
 t = Replace(t, "?", "[?]")
 t = Replace(t, "#", "[#]")
 LikeText = Replace(t, "'", "''")
End Function
'Find: the first @NOUN@ whose @NAMELOWER@ begins with the text asked for, looked up in the
'database and made the current record of the card's recordset.
Sub Form_Find()
 t = Trim(InputBox("Find the first @NOUN@ whose @NAMELOWER@ begins with:", "Find"))
 If t = "" Then Exit Sub
 Set v = ActiveForm.View
 'The program's SQL is Jet's: * stands for the rest of the name.
 If Not v.Query("SELECT @KEY@ FROM @TABLE@ WHERE @NAMECOL@ LIKE '" & LikeText(t) & "*' ORDER BY @NAMECOL@", 5) Then Exit Sub
 If v.RS(5).EOF Then
  MsgBox "No @NOUN@ begins with """ & t & """.", vbInformation, "Find"
  Exit Sub
 End If
 k = CLng(v.RS(5).Fields("@KEY@").Value)
 If v.Find(k, "@KEY@") Then
  ShowRecord
 Else
  MsgBox "The @NOUN@ found is not among those listed here.", vbInformation, "Find"
 End If
End Sub
'New: an empty card; Update (F12) adds it, a move or Refresh drops it.
Sub Form_New()
 ClearCard
 Adding = True
 Sys.Status "New @NOUN@: type its values, then Document > Update (F12)"
 r = 0 : c = 0
 ActiveForm.View.Fields("@FIRSTFIELD@").Activate r, c
End Sub
'Delete: the record shown, after asking; one that orders use stays.
Sub Form_Delete()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 If Adding Then
  ShowRecord
  Exit Sub
 End If
 If rs.EOF Or rs.BOF Then Exit Sub
 name = rs.Fields("@NAMECOL@").Value
 key = CLng(rs.Fields("@KEY@").Value)
 If v.Query("@USES@" & key, 5) Then
  n = v.RS(5).Fields("Uses").Value
  If n > 0 Then
   MsgBox """" & name & """ is used by " & n & " orders and cannot be deleted.", vbExclamation, "@CAPTION@"
   Exit Sub
  End If
 End If
 If MsgBox("Delete """ & name & """?", vbYesNo + vbQuestion + vbDefaultButton2, "@CAPTION@") <> vbYes Then Exit Sub
 pos = rs.AbsolutePosition + 1
 On Error Resume Next
 rs.Delete
 problem = Err.Description
 refused = (Err.Number <> 0)
 On Error GoTo 0
 If refused Then
  MsgBox """" & name & """ was not deleted: " & problem, vbExclamation, "@CAPTION@"
  Exit Sub
 End If
 If Not v.Query("@QUERY@", 0, 2) Then Exit Sub
 n = v.RecordCount(0)
 If pos > n Then pos = n
 If pos >= 1 Then v.RsGo pos
 ShowRecord
 Sys.Status """" & name & """ deleted"
End Sub
'Update: the checks come first, so that a refused value stays to be corrected.
Sub Form_Update()
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 If Not Checked() Then Exit Sub
 If Adding Then
  If MsgBox("Add this @NOUN@?", vbYesNo + vbQuestion, "@CAPTION@") <> vbYes Then Exit Sub
  AddRecord
 Else
  If v.RS(0).EOF Or v.RS(0).BOF Then Exit Sub
  If MsgBox("Save the changes to this record?", vbYesNo + vbQuestion, "@CAPTION@") <> vbYes Then Exit Sub
  SaveRecord
 End If
End Sub
'What the database would refuse, said before anything is written.
Function Checked()
 Checked = False
 Set v = ActiveForm.View
@CHECKS@ Checked = True
End Function
Sub Refuse(Field, Text)
 MsgBox Text, vbExclamation, "@CAPTION@"
 r = 0 : c = 0
 ActiveForm.View.Fields(Field).Activate r, c
End Sub
'The card's fields written in one transaction; a field the database refuses
'reports through Form_Error, nothing is kept, and the typed values come back.
Sub SaveRecord()
 Set v = ActiveForm.View
 names = CardFields()
 Dim kept()
 ReDim kept(UBound(names))
 For i = 0 To UBound(names)
  kept(i) = v.Fields(names(i)).value
 Next
 Failed = ""
 WS.BeginTrans
 ok = True
 For i = 0 To UBound(names)
  If Not v.Fields(names(i)).Update Then
   ok = False
   Exit For
  End If
 Next
 If ok And Failed = "" Then
  WS.CommitTrans
  Sys.Status "Saved"
  Exit Sub
 End If
 On Error Resume Next
 WS.Rollback
 On Error GoTo 0
 For i = 0 To UBound(names)
  v.Fields(names(i)).value = kept(i)
 Next
 If Failed = "" Then Failed = vbCrLf & "A script refused the save."
 MsgBox "The record was not saved:" & Failed, vbExclamation, "@CAPTION@"
End Sub
'A field's save that fails reports here: which field, and why.
Function Form_Error(Kind, Number, Description, Source, Field, RS, FormRS)
 If Kind <> "UpdateField" Then Exit Function
 c = CaptionOf(Field)
 If c <> "" Then Failed = Failed & vbCrLf & c & ": " & Description
End Function
Sub AddRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 On Error Resume Next
 rs.AddNew
@ADDS@ rs.Update
 problem = Err.Description
 refused = (Err.Number <> 0)
 If refused Then rs.CancelUpdate
 On Error GoTo 0
 If refused Then
  MsgBox "The @NOUN@ was not added: " & problem, vbExclamation, "@CAPTION@"
  Exit Sub
 End If
 'The new record is the recordset's last: its key is the one the database gave it.
 rs.MoveLast
 key = rs.Fields("@KEY@").Value
 If Not v.Query("@QUERY@", 0, 2) Then Exit Sub
 GoToKey key
 Sys.Status "@CAPTIONONE@ added"
End Sub
