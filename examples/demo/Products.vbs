'A record card: recordset 0 holds the products, the one-cell fields show the current one.
'Adding is True while a new record is typed; Failed collects what Form_Error reports during a save.
Dim Adding, Failed
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 Adding = False
 Changed = False
 If rs.EOF Or rs.BOF Then
  ClearCard
  Sys.Status "No products to show"
  Exit Sub
 End If
 v.Fields("fldProductsProductName").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldProductsUnitPrice").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldProductsUnitsInStock").Refresh "", 0, 0, "", vmRefreshValues
 Sys.Status "Products: " & (rs.AbsolutePosition + 1) & " of " & rs.RecordCount
End Sub
Sub ClearCard()
 Set v = ActiveForm.View
 v.Fields("fldProductsProductName").Clear
 v.Fields("fldProductsUnitPrice").Clear
 v.Fields("fldProductsUnitsInStock").Clear
End Sub
Function CardFields()
 CardFields = Array("fldProductsProductName", "fldProductsUnitPrice", "fldProductsUnitsInStock")
End Function
'The caption of a field of the card; "" for a field that is no column of it.
Function CaptionOf(Field)
 CaptionOf = ""
 Select Case Field
  Case "fldProductsProductName": CaptionOf = "Product"
  Case "fldProductsUnitPrice": CaptionOf = "Unit price"
  Case "fldProductsUnitsInStock": CaptionOf = "Units in stock"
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
'A number as the card reads it: digits, the desktop's decimal sign or a point,
'a sign, an exponent; no thousands separators, which the database would refuse.
Function IsNumberText(t)
 IsNumberText = False
 If Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789.-+eE" & DecimalSign(), Mid(t, i, 1)) = 0 Then Exit Function
 Next
 IsNumberText = True
End Function
'The decimal sign numbers are shown and typed with on this desktop.
Function DecimalSign()
 DecimalSign = Mid(CStr(0.5), 2, 1)
End Function
'A value typed over: the card now holds changes to save.
'The from-price is the list's filter, not a value of the product: Refresh takes it.
Function Form_FieldChange(Value, Field)
 If Field = "fldMinPrice" Then Exit Function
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
 Select Case MsgBox("Save the changes first?" & vbCrLf & "No drops them; Cancel stays here.", vbYesNoCancel + vbQuestion, "Products")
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
 If MsgBox("Save the changes first?", vbYesNo + vbQuestion, "Products") = vbYes Then SaveCard False
 Changed = False
End Sub
Sub Form_Show()
 If ActiveForm.View.Query("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}" & ProductFilter() & " ORDER BY ProductName", 0, 2) Then ShowRecord
End Sub
'Refresh reads the records again and stays on the one shown.
Sub Form_Refresh()
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 key = Empty
 If Not (rs.EOF Or rs.BOF) Then key = rs.Fields("ProductID").Value
 If Not ActiveForm.View.Query("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}" & ProductFilter() & " ORDER BY ProductName", 0, 2) Then Exit Sub
 GoToKey key
End Sub
Sub GoToKey(Key)
 Set v = ActiveForm.View
 If Not IsEmpty(Key) And Not IsNull(Key) And v.RecordCount(0) > 0 Then
  k = CLng(Key)
  v.Find k, "ProductID"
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
'Find: the first product whose product name begins with the text asked for, looked up in the
'database and made the current record of the card's recordset.
Sub Form_Find()
 If Not ChangesSettled() Then Exit Sub
 t = Trim(InputBox("Find the first product whose product name begins with:", "Find"))
 If t = "" Then Exit Sub
 Set v = ActiveForm.View
 'The program's SQL is Jet's: * stands for the rest of the name.
 If Not v.Query("SELECT ProductID FROM Products WHERE ProductName LIKE '" & LikeText(t) & "*' ORDER BY ProductName", 5) Then Exit Sub
 If v.RS(5).EOF Then
  MsgBox "No product begins with """ & t & """.", vbInformation, "Find"
  Exit Sub
 End If
 k = CLng(v.RS(5).Fields("ProductID").Value)
 If v.Find(k, "ProductID") Then
  ShowRecord
 Else
  MsgBox "The product found is not among those listed here.", vbInformation, "Find"
 End If
End Sub
'New: an empty card; Update (F12) adds it, a move or Refresh drops it.
Sub Form_New()
 If Not ChangesSettled() Then Exit Sub
 ClearCard
 Adding = True
 Sys.Status "New product: type its values, then Document > Update (F12)"
 r = 0 : c = 0
 ActiveForm.View.Fields("fldProductsProductName").Activate r, c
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
 name = rs.Fields("ProductName").Value
 key = CLng(rs.Fields("ProductID").Value)
 If v.Query("SELECT COUNT(DISTINCT OrderID) AS Uses FROM (SELECT OrderID, ProductID FROM Orders UNION ALL SELECT OrderID, ProductID FROM OrderLines) WHERE ProductID = " & key, 5) Then
  n = v.RS(5).Fields("Uses").Value
  If n > 0 Then
   MsgBox """" & name & """ is used by " & n & " orders and cannot be deleted.", vbExclamation, "Products"
   Exit Sub
  End If
 End If
 If MsgBox("Delete """ & name & """?", vbYesNo + vbQuestion + vbDefaultButton2, "Products") <> vbYes Then Exit Sub
 pos = rs.AbsolutePosition + 1
 On Error Resume Next
 rs.Delete
 problem = Err.Description
 refused = (Err.Number <> 0)
 On Error GoTo 0
 If refused Then
  MsgBox """" & name & """ was not deleted: " & problem, vbExclamation, "Products"
  Exit Sub
 End If
 If Not v.Query("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}" & ProductFilter() & " ORDER BY ProductName", 0, 2) Then Exit Sub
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
   If MsgBox("Add this product?", vbYesNo + vbQuestion, "Products") <> vbYes Then Exit Sub
  End If
  AddRecord
 Else
  If v.RS(0).EOF Or v.RS(0).BOF Then Exit Sub
  If Ask Then
   If MsgBox("Save the changes to this record?", vbYesNo + vbQuestion, "Products") <> vbYes Then Exit Sub
  End If
  SaveRecord
 End If
End Sub
'What the database would refuse, said before anything is written.
Function Checked()
 Checked = False
 Set v = ActiveForm.View
 t = Trim(v.Fields("fldProductsProductName").value)
 If t = "" Then
  Refuse "fldProductsProductName", "Product must be filled in."
  Exit Function
 End If
 If Len(t) > 60 Then
  Refuse "fldProductsProductName", "Product takes at most 60 characters, not " & Len(t) & "."
  Exit Function
 End If
 If NameTaken(t) Then
  Refuse "fldProductsProductName", "The name """ & t & """ is taken by another product."
  Exit Function
 End If
 If v.Fields("fldProductsProductName").value <> t Then v.Fields("fldProductsProductName").value = t
 t = Trim(v.Fields("fldProductsUnitPrice").value)
 If t = "" Then
  Refuse "fldProductsUnitPrice", "Unit price must be filled in."
  Exit Function
 End If
 If t <> "" And Not IsNumberText(t) Then
  Refuse "fldProductsUnitPrice", "Unit price: """ & t & """ is not a number (decimals take """ & DecimalSign() & """)."
  Exit Function
 End If
 If t <> "" And Left(t, 1) = "-" Then
  Refuse "fldProductsUnitPrice", "Unit price must not be negative."
  Exit Function
 End If
 t = Trim(v.Fields("fldProductsUnitsInStock").value)
 If t = "" Then
  Refuse "fldProductsUnitsInStock", "Units in stock must be filled in."
  Exit Function
 End If
 If t <> "" And Not IsNumberText(t) Then
  Refuse "fldProductsUnitsInStock", "Units in stock: """ & t & """ is not a number (decimals take """ & DecimalSign() & """)."
  Exit Function
 End If
 If t <> "" And Left(t, 1) = "-" Then
  Refuse "fldProductsUnitsInStock", "Units in stock must not be negative."
  Exit Function
 End If
 If t <> "" And InStr(t, ".") + InStr(t, ",") + InStr(LCase(t), "e") > 0 Then
  Refuse "fldProductsUnitsInStock", "Units in stock must be a whole number."
  Exit Function
 End If
 Checked = True
End Function
'True when a product other than the one shown has this name already, which the database would refuse.
Function NameTaken(Name)
 Set v = ActiveForm.View
 w = ""
 If Not Adding And Not (v.RS(0).EOF Or v.RS(0).BOF) Then w = " AND ProductID <> " & CLng(v.RS(0).Fields("ProductID").Value)
 NameTaken = False
 If v.Query("SELECT ProductID FROM Products WHERE ProductName = '" & Replace(Name, "'", "''") & "'" & w, 5) Then NameTaken = Not v.RS(5).EOF
End Function
Sub Refuse(Field, Text)
 MsgBox Text, vbExclamation, "Products"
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
 MsgBox "The record was not saved:" & Failed, vbExclamation, "Products"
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
 rs.Fields("ProductName").Value = CellValue("fldProductsProductName")
 rs.Fields("UnitPrice").Value = CellValue("fldProductsUnitPrice")
 rs.Fields("UnitsInStock").Value = CellValue("fldProductsUnitsInStock")
 rs.Fields("Discontinued").Value = 0
 rs.Update
 problem = Err.Description
 refused = (Err.Number <> 0)
 If refused Then rs.CancelUpdate
 On Error GoTo 0
 If refused Then
  MsgBox "The product was not added: " & problem, vbExclamation, "Products"
  Exit Sub
 End If
 'The new record is the recordset's last: its key is the one the database gave it.
 rs.MoveLast
 key = rs.Fields("ProductID").Value
 If Not v.Query("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}" & ProductFilter() & " ORDER BY ProductName", 0, 2) Then Exit Sub
 GoToKey key
 Sys.Status "Product added"
End Sub
' Runs before the query takes its placeholder: a from-price that is not a
' number counts as 0 (an empty one would compare as text and list nothing).
Function ProductFilter()
 Set v = ActiveForm.View
 If Not IsNumeric(v.Fields("fldMinPrice").value) Then v.Fields("fldMinPrice").value = 0
 ProductFilter = ""
 If v.Objs.Item("chkDiscontinued").value = 0 Then ProductFilter = " AND Discontinued = 0"
End Function
' Ticking or clearing the check box lists the products afresh, once what was typed is saved or
' dropped; after Cancel the tick waits for Refresh, as the from-price does.
Sub Form_ObjChange(Name, ID, Copy, Field)
 If Name <> "chkDiscontinued" Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 Form_Show
 Sys.Status ActiveForm.View.RecordCount(0) & " products listed"
End Sub
