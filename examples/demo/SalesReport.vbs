Sub Form_Show()
 ActiveForm.View.Report.Create "SELECT c.Country, c.CompanyName, ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Amount " & _
  "FROM Customers c JOIN Orders o ON o.CustomerID = c.CustomerID " & _
  "JOIN OrderLines l ON l.OrderID = o.OrderID GROUP BY c.Country, c.CompanyName " & _
  "ORDER BY c.Country, c.CompanyName"
End Sub
Sub Form_Refresh()
 Form_Show
End Sub
