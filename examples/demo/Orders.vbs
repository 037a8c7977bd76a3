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
 Select Case MsgBox("Save the changes first?" & vbCrLf & "No drops them; Cancel stays here.", vbYesNoCancel + vbQuestion, "Orders")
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
'A close goes on whatever this does (File > Exit, the window's close): the quantities typed
'and not saved are saved or dropped as the user says.
Sub Form_Hide()
 If Not ActiveForm.EditEnabled Then Exit Sub
 ShowForm
 ActiveForm.View.EndEdit
 If Not Changed Then Exit Sub
 If MsgBox("Save the changes first?", vbYesNo + vbQuestion, "Orders") = vbYes Then SaveCard False
 Changed = False
End Sub
Function IsQuantity(Text)
 IsQuantity = False
 t = Trim(Text)
 If t = "" Or Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789", Mid(t, i, 1)) = 0 Then Exit Function
 Next
 If Len(t) > 6 Then Exit Function
 If CLng(t) < 1 Or CLng(t) > 100000 Then Exit Function
 IsQuantity = True
End Function
'Filters of the list: the customers picked (numbers) and their names, the months ticked (yyyymm numbers)
'and their entries; Failed collects what Form_Error reports during a save
Dim Customers, CustomerNames, Months, MonthNames, Failed
Function OrderFilter(Prefix)
 w = ""
 If Customers <> "" Then w = w & " AND " & Prefix & "CustomerID IN (" & Customers & ")"
 If Months <> "" Then w = w & " AND CAST(strftime('%Y%m', " & Prefix & "OrderDate) AS INTEGER) IN (" & Months & ")"
 OrderFilter = w
End Function
'The month of an order's date as its short name ("Jan"), in SQL.
Function MonthName(Prefix)
 MonthName = "substr('JanFebMarAprMayJunJulAugSepOctNovDec', 3 * CAST(strftime('%m', " & Prefix & "OrderDate) AS INTEGER) - 2, 3)"
End Function
Function FilterText()
 t = ""
 If Customers <> "" Then t = "Customers: " & CustomerNames
 If Months <> "" Then
  If t <> "" Then t = t & "; "
  t = t & "months: " & MonthNames
 End If
 If t = "" Then t = "All orders"
 FilterText = t
End Function
Sub Form_Show()
 Set v = ActiveForm.View
 Changed = False
 'A shorter list must not keep the rows of a longer one.
 For Each name In Array("fldOrderID", "fldOrderDate", "fldQuantity", "fldOrderProduct", "fldProduct", "fldMonth", "fldByMonth")
  v.Fields(name).Clear
 Next
 'The filter line first: the refreshes after it fit the sheet to the whole of its text.
 v.Fields("fldFilter").value = FilterText()
 f = OrderFilter("o.")
 v.Query "SELECT OrderID, OrderDate, Quantity FROM Orders WHERE 1 = 1" & OrderFilter("") & " ORDER BY OrderID", 0, 2
 'Each order's own product, row by row beside it.
 v.Query "SELECT p.ProductName FROM Orders o LEFT JOIN Products p ON p.ProductID = o.ProductID " & _
  "WHERE 1 = 1" & f & " ORDER BY o.OrderID", 6
 v.Query "SELECT DISTINCT p.ProductName FROM Orders o JOIN Products p ON p.ProductID = o.ProductID " & _
  "WHERE 1 = 1" & f & " ORDER BY p.ProductName", 1
 v.Query "SELECT DISTINCT " & MonthName("o.") & " AS Mon, strftime('%m', o.OrderDate) AS MonthNo FROM Orders o " & _
  "WHERE 1 = 1" & f & " ORDER BY MonthNo", 2
 v.Query "SELECT p.ProductName, " & MonthName("o.") & " AS Mon, SUM(o.Quantity) AS Qty " & _
  "FROM Orders o JOIN Products p ON p.ProductID = o.ProductID WHERE 1 = 1" & f & " GROUP BY p.ProductName, Mon", 3
 v.Fields("fldOrderID").Refresh "", 0, 0
 v.Fields("fldOrderDate").Refresh "", 0, 0
 v.Fields("fldQuantity").Refresh "", 0, 0
 v.Fields("fldOrderProduct").Refresh "", 0, 6
 v.Fields("fldProduct").Refresh "", 0, 1
 v.Fields("fldMonth").Refresh "", 0, 2
 v.Fields("fldByMonth").Refresh "", 0, 3
 'Numbers, dates, products and the cross-tab are shown, not typed over: only quantities take typing.
 For Each name In Array("fldOrderID", "fldOrderDate", "fldOrderProduct", "fldProduct", "fldMonth", "fldByMonth", "fldFilter")
  v.Fields(name).Enabled = False
 Next
 Sys.Status v.RecordCount(0) & " orders listed"
 'The cursor on the list's first quantity, the first cell that takes typing.
 r = 0 : c = 0
 v.Fields("fldQuantity").Activate r, c
End Sub
Sub Form_Refresh()
 If Not ChangesSettled() Then Exit Sub
 Form_Show
End Sub
'A quantity typed over is checked as the order card checks it; a refused one keeps the cell's former text.
Function Form_FieldChange(Value, Field)
 If Field <> "fldQuantity" Then Exit Function
 If Not IsQuantity(Value) Then
  MsgBox "The quantity must be a positive whole number.", vbExclamation, "Orders"
  Form_FieldChange = True
  Exit Function
 End If
 Changed = True
End Function
Sub Form_Update()
 ShowForm
 SaveCard True
End Sub
'The quantities written back, after asking when Ask; one the database refuses is told by its column
'and stays to be corrected. Changed stays True when nothing was saved.
Sub SaveCard(Ask)
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 'A quantity still being typed when Update came is in its cell unchecked: every one is checked here.
 Set f = v.Fields("fldQuantity")
 For i = 1 To v.RecordCount(0)
  If Not IsQuantity(f.value(i)) Then
   MsgBox "The quantity must be a positive whole number.", vbExclamation, "Orders"
   r = f.StartRow + i - 1 : c = f.StartCol
   f.Activate r, c
   Exit Sub
  End If
 Next
 If Ask Then
  If MsgBox("Save the changes to the orders?", vbYesNo + vbQuestion, "Orders") <> vbYes Then Exit Sub
 End If
 Failed = ""
 If Not f.Update("", 0, 0, "") Then
  If Failed = "" Then Failed = vbCrLf & "A script refused the save."
  MsgBox "The quantities were not saved:" & Failed, vbExclamation, "Orders"
  Exit Sub
 End If
 Form_Show
 Sys.Status "Saved"
End Sub
Function Form_Error(Kind, Number, Description, Source, Field, RS, FormRS)
 If Kind = "UpdateField" And Field = "fldQuantity" Then Failed = Failed & vbCrLf & "Quantity: " & Description
End Function
'Customers picked on a modal list: a double click or Enter takes the row, right clicks mark more rows
'first, Esc leaves; Show gives how many were picked and Param(i) their row numbers.
Sub PickCustomers()
 ModalForm.ParamClear
 r = ModalForm.Show("CustomerPick", vmModal + vmMenu, 0.1, 0.05, 0.9, 0.95)
 If r = -1000001 Then Exit Sub
 If r >= 1 Then
  Set rs = App.Forms("CustomerPick").View.RS(0)
  ids = "" : names = ""
  For i = 1 To r
   n = CLng(ModalForm.Param(i)) - 2
   If n >= 1 Then
    rs.MoveFirst
    If n > 1 Then rs.Move n - 1
    If Not rs.EOF Then
     If ids <> "" Then ids = ids & "," : names = names & ", "
     ids = ids & CLng(rs.Fields("CustomerID").Value)
     names = names & rs.Fields("CompanyName").Value
    End If
   End If
  Next
  If ids <> "" Then Customers = ids : CustomerNames = names
 End If
 'The list comes back without its records: it is read again either way.
 Form_Show
End Sub
'Months ticked in a pick list beside the button; none ticked shows every month.
Sub PickMonths()
 ActiveForm.View.Query "SELECT DISTINCT strftime('%Y-%m', OrderDate) AS Period FROM Orders ORDER BY Period", 4
 PopupMenu.Clear
 PopupMenu.LoadFromRS "Period", 4
 For i = 0 To PopupMenu.ItemsCount - 1
  If InStr("," & Months & ",", "," & Replace(PopupMenu.ItemText(i), "-", "") & ",") > 0 Then PopupMenu.ItemSelected(i) = True
 Next
 PopupMenu.Show "Months", True
 If Not PopupMenu.Ok Then Exit Sub
 m = "" : names = ""
 For i = 0 To PopupMenu.ItemsCount - 1
  t = PopupMenu.ItemText(i)
  If PopupMenu.ItemSelected(i) And Len(t) = 7 And Mid(t, 5, 1) = "-" And IsNumeric(Left(t, 4)) And IsNumeric(Right(t, 2)) Then
   If m <> "" Then m = m & "," : names = names & ", "
   m = m & (CLng(Left(t, 4)) * 100 + CLng(Right(t, 2))) : names = names & t
  End If
 Next
 Months = m : MonthNames = names
 Form_Show
End Sub
'Popup (F4): the order of the row clicked, told in a message.
Sub Form_Popup()
 ShowForm
 ShowOrder ActiveForm.View.Fields("fldOrderID").GetIndex(Grid.Row, 1)
End Sub
'The order of the list's No-th row.
Sub ShowOrder(No)
 id = ActiveForm.View.Fields("fldOrderID").value(No)
 If Not IsNumeric(id) Or id = "" Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 ActiveForm.View.Query "SELECT o.OrderID, o.OrderDate, o.Quantity, c.CompanyName, p.ProductName " & _
  "FROM Orders o JOIN Customers c ON c.CustomerID = o.CustomerID JOIN Products p ON p.ProductID = o.ProductID " & _
  "WHERE o.OrderID = " & CLng(id), 5
 Set o = ActiveForm.View.RS(5)
 If o.EOF Then Exit Sub
 MsgBox "Order " & o.Fields("OrderID").Value & " of " & o.Fields("OrderDate").Value & vbCrLf & _
  o.Fields("CompanyName").Value & vbCrLf & o.Fields("Quantity").Value & " x " & o.Fields("ProductName").Value, _
  vbInformation, "Orders"
End Sub
'Each button reads the list again: changes not saved are asked about first.
Sub Form_ObjClick(Name, ID, No, Field)
 If Not ChangesSettled() Then Exit Sub
 Select Case Name
  Case "btnCustomer": PickCustomers
  Case "btnMonths": PickMonths
  Case "btnAllOrders": Customers = "" : CustomerNames = "" : Months = "" : MonthNames = "" : Form_Show
 End Select
End Sub
