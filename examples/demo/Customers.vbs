'Customers form
Function Form_Load()
	Sys.Status Greeting("customers")
	Form_Load = False
End Function
'A record card: recordset 0 holds the customers, the one-cell fields show the current one.
'Adding is True while a new record is typed; Failed collects what Form_Error reports during a save.
Dim Adding, Failed
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 Adding = False
 Changed = False
 If rs.EOF Or rs.BOF Then
  ClearCard
  Sys.Status "No customers to show"
  Exit Sub
 End If
 v.Fields("fldCustomersCompanyName").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCustomersContactName").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCustomersCity").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCustomersCountry").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCustomersPhone").Refresh "", 0, 0, "", vmRefreshValues
 Sys.Status "Customers: " & (rs.AbsolutePosition + 1) & " of " & rs.RecordCount
End Sub
Sub ClearCard()
 Set v = ActiveForm.View
 v.Fields("fldCustomersCompanyName").Clear
 v.Fields("fldCustomersContactName").Clear
 v.Fields("fldCustomersCity").Clear
 v.Fields("fldCustomersCountry").Clear
 v.Fields("fldCustomersPhone").Clear
End Sub
Function CardFields()
 CardFields = Array("fldCustomersCompanyName", "fldCustomersContactName", "fldCustomersCity", "fldCustomersCountry", "fldCustomersPhone")
End Function
'The caption of a field of the card; "" for a field that is no column of it.
Function CaptionOf(Field)
 CaptionOf = ""
 Select Case Field
  Case "fldCustomersCompanyName": CaptionOf = "Company"
  Case "fldCustomersContactName": CaptionOf = "Contact"
  Case "fldCustomersCity": CaptionOf = "City"
  Case "fldCustomersCountry": CaptionOf = "Country"
  Case "fldCustomersPhone": CaptionOf = "Phone"
 End Select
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
'A number as the database reads it: digits, a point, a sign, an exponent; no
'thousands separators or decimal commas, which it would refuse.
Function IsNumberText(t)
 IsNumberText = False
 If Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789.-+eE", Mid(t, i, 1)) = 0 Then Exit Function
 Next
 IsNumberText = True
End Function
'A value typed over: the card now holds changes to save.
Function Form_FieldChange(Value, Field)
 If Field = "fldCustomersCompanyName" And Trim(Value) = "" Then
  Sys.Status "A customer needs a company name"
  Form_FieldChange = True
  Exit Function
 End If
 Changed = True
End Function
'Changed is True while the form shows values typed and not saved.
Dim Changed
'True when the form may go on to a move or Refresh that would drop what was typed.
Function ChangesSettled()
 ShowForm
 ChangesSettled = True
 If Not ActiveForm.EditEnabled Then Exit Function
 If ActiveForm.View.EndEdit Then
  ChangesSettled = False
  Exit Function
 End If
 If Not Changed Then Exit Function
 Select Case MsgBox("Save the changes first?" & vbCrLf & "No drops them; Cancel stays here.", vbYesNoCancel + vbQuestion, "Customers")
  Case vbYes
   SaveCard False
   ChangesSettled = Not Changed
  Case vbNo
   Changed = False
  Case Else
   ChangesSettled = False
 End Select
End Function
'True keeps the form shown: another form was asked for and the user chose Cancel at the question.
Function KeepShown()
 KeepShown = Not ChangesSettled()
End Function
'A close goes on whatever this does (File > Exit, the window's close): what was typed and not
'saved is saved or dropped as the user says.
Sub Form_Hide()
 If Not ActiveForm.EditEnabled Then Exit Sub
 ShowForm
 ActiveForm.View.EndEdit
 If Not Changed Then Exit Sub
 If MsgBox("Save the changes first?", vbYesNo + vbQuestion, "Customers") = vbYes Then SaveCard False
 Changed = False
End Sub
Sub Form_Show()
 If ActiveForm.View.Query("SELECT * FROM Customers ORDER BY CompanyName", 0, 2) Then ShowRecord
End Sub
'Refresh reads the records again and stays on the one shown.
Sub Form_Refresh()
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 key = Empty
 If Not (rs.EOF Or rs.BOF) Then key = rs.Fields("CustomerID").Value
 If Not ActiveForm.View.Query("SELECT * FROM Customers ORDER BY CompanyName", 0, 2) Then Exit Sub
 GoToKey key
End Sub
Sub GoToKey(Key)
 Set v = ActiveForm.View
 If Not IsEmpty(Key) And Not IsNull(Key) And v.RecordCount(0) > 0 Then
  k = CLng(Key)
  v.Find k, "CustomerID"
 End If
 ShowRecord
End Sub
Sub Form_GoTop()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveFirst : ShowRecord
End Sub
Sub Form_GoBottom()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveLast : ShowRecord
End Sub
Sub Form_GoNext()
 StepRecord True
End Sub
Sub Form_GoPrevious()
 StepRecord False
End Sub
'One record on or back, staying on the last or the first.
Sub StepRecord(Forward)
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 If Forward Then
  rs.MoveNext
  If rs.EOF Then rs.MoveLast
 Else
  rs.MovePrevious
  If rs.BOF Then rs.MoveFirst
 End If
 ShowRecord
End Sub
'Typed text as a literal inside a LIKE pattern: Jet's wildcards and the opening bracket
'are bracketed, quotes doubled, so the text finds itself and stays data.
Function LikeText(Text)
 t = Replace(Text, "[", "[[]")
 t = Replace(t, "*", "[*]")
 t = Replace(t, "?", "[?]")
 t = Replace(t, "#", "[#]")
 LikeText = Replace(t, "'", "''")
End Function
'Find: the first customer whose company name begins with the text asked for, looked up in the
'database and made the current record of the card's recordset.
Sub Form_Find()
 If Not ChangesSettled() Then Exit Sub
 t = Trim(InputBox("Find the first customer whose company name begins with:", "Find"))
 If t = "" Then Exit Sub
 Set v = ActiveForm.View
 'The program's SQL is Jet's: * stands for the rest of the name.
 If Not v.Query("SELECT CustomerID FROM Customers WHERE CompanyName LIKE '" & LikeText(t) & "*' ORDER BY CompanyName", 5) Then Exit Sub
 If v.RS(5).EOF Then
  MsgBox "No customer begins with """ & t & """.", vbInformation, "Find"
  Exit Sub
 End If
 k = CLng(v.RS(5).Fields("CustomerID").Value)
 If v.Find(k, "CustomerID") Then
  ShowRecord
 Else
  MsgBox "The customer found is not among those listed here.", vbInformation, "Find"
 End If
End Sub
'New: an empty card; Update (F12) adds it, a move or Refresh drops it.
Sub Form_New()
 If Not ChangesSettled() Then Exit Sub
 ClearCard
 Adding = True
 Sys.Status "New customer: type its values, then Document > Update (F12)"
 r = 0 : c = 0
 ActiveForm.View.Fields("fldCustomersCompanyName").Activate r, c
End Sub
'Delete: the record shown, after asking; one that orders use stays.
Sub Form_Delete()
 ShowForm
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 If Adding Then
  ShowRecord
  Exit Sub
 End If
 If rs.EOF Or rs.BOF Then Exit Sub
 name = rs.Fields("CompanyName").Value
 key = CLng(rs.Fields("CustomerID").Value)
 If v.Query("SELECT COUNT(*) AS Uses FROM Orders WHERE CustomerID = " & key, 5) Then
  n = v.RS(5).Fields("Uses").Value
  If n > 0 Then
   MsgBox """" & name & """ is used by " & n & " orders and cannot be deleted.", vbExclamation, "Customers"
   Exit Sub
  End If
 End If
 If MsgBox("Delete """ & name & """?", vbYesNo + vbQuestion + vbDefaultButton2, "Customers") <> vbYes Then Exit Sub
 pos = rs.AbsolutePosition + 1
 On Error Resume Next
 rs.Delete
 problem = Err.Description
 refused = (Err.Number <> 0)
 On Error GoTo 0
 If refused Then
  MsgBox """" & name & """ was not deleted: " & problem, vbExclamation, "Customers"
  Exit Sub
 End If
 If Not v.Query("SELECT * FROM Customers ORDER BY CompanyName", 0, 2) Then Exit Sub
 n = v.RecordCount(0)
 If pos > n Then pos = n
 If pos >= 1 Then v.RsGo pos
 ShowRecord
 Sys.Status """" & name & """ deleted"
End Sub
'Update: the checks come first, so that a refused value stays to be corrected.
Sub Form_Update()
 ShowForm
 SaveCard True
End Sub
'Adds or saves the card, after asking when Ask; Changed stays True when nothing was saved.
Sub SaveCard(Ask)
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 If Not Checked() Then Exit Sub
 If Adding Then
  If Ask Then
   If MsgBox("Add this customer?", vbYesNo + vbQuestion, "Customers") <> vbYes Then Exit Sub
  End If
  AddRecord
 Else
  If v.RS(0).EOF Or v.RS(0).BOF Then Exit Sub
  If Ask Then
   If MsgBox("Save the changes to this record?", vbYesNo + vbQuestion, "Customers") <> vbYes Then Exit Sub
  End If
  SaveRecord
 End If
End Sub
'What the database would refuse, said before anything is written.
Function Checked()
 Checked = False
 Set v = ActiveForm.View
 t = Trim(v.Fields("fldCustomersCompanyName").value)
 If t = "" Then
  Refuse "fldCustomersCompanyName", "Company must be filled in."
  Exit Function
 End If
 If Len(t) > 60 Then
  Refuse "fldCustomersCompanyName", "Company takes at most 60 characters, not " & Len(t) & "."
  Exit Function
 End If
 If v.Fields("fldCustomersCompanyName").value <> t Then v.Fields("fldCustomersCompanyName").value = t
 t = Trim(v.Fields("fldCustomersContactName").value)
 If Len(t) > 40 Then
  Refuse "fldCustomersContactName", "Contact takes at most 40 characters, not " & Len(t) & "."
  Exit Function
 End If
 If v.Fields("fldCustomersContactName").value <> t Then v.Fields("fldCustomersContactName").value = t
 t = Trim(v.Fields("fldCustomersCity").value)
 If Len(t) > 30 Then
  Refuse "fldCustomersCity", "City takes at most 30 characters, not " & Len(t) & "."
  Exit Function
 End If
 If v.Fields("fldCustomersCity").value <> t Then v.Fields("fldCustomersCity").value = t
 t = Trim(v.Fields("fldCustomersCountry").value)
 If Len(t) > 30 Then
  Refuse "fldCustomersCountry", "Country takes at most 30 characters, not " & Len(t) & "."
  Exit Function
 End If
 If v.Fields("fldCustomersCountry").value <> t Then v.Fields("fldCustomersCountry").value = t
 t = Trim(v.Fields("fldCustomersPhone").value)
 If Len(t) > 24 Then
  Refuse "fldCustomersPhone", "Phone takes at most 24 characters, not " & Len(t) & "."
  Exit Function
 End If
 If v.Fields("fldCustomersPhone").value <> t Then v.Fields("fldCustomersPhone").value = t
 Checked = True
End Function
Sub Refuse(Field, Text)
 MsgBox Text, vbExclamation, "Customers"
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
  Changed = False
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
 MsgBox "The record was not saved:" & Failed, vbExclamation, "Customers"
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
 rs.Fields("CompanyName").Value = CellValue("fldCustomersCompanyName")
 rs.Fields("ContactName").Value = CellValue("fldCustomersContactName")
 rs.Fields("City").Value = CellValue("fldCustomersCity")
 rs.Fields("Country").Value = CellValue("fldCustomersCountry")
 rs.Fields("Phone").Value = CellValue("fldCustomersPhone")
 rs.Update
 problem = Err.Description
 refused = (Err.Number <> 0)
 If refused Then rs.CancelUpdate
 On Error GoTo 0
 If refused Then
  MsgBox "The customer was not added: " & problem, vbExclamation, "Customers"
  Exit Sub
 End If
 'The new record is the recordset's last: its key is the one the database gave it.
 rs.MoveLast
 key = rs.Fields("CustomerID").Value
 If Not v.Query("SELECT * FROM Customers ORDER BY CompanyName", 0, 2) Then Exit Sub
 GoToKey key
 Sys.Status "Customer added"
End Sub
